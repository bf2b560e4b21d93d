#include "platform/border_text.h"

#include <QStringDecoder>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace platform {

namespace {

// One character of a toolkit string: its code point and the UTF-16 units it takes. A lone
// surrogate is no whole character.
struct Character
{
    char32_t code;
    qsizetype units;
    bool whole;
};

Character character_at(QStringView text, qsizetype at)
{
    const QChar first = text[at];
    if (first.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(first, text[at + 1]), 2, true};
    return {first.unicode(), 1, !first.isSurrogate()};
}

// The border is NUL-terminated and 8-bit: no NUL, no half character, and on Windows nothing beyond
// Latin-1.
bool border_holds(const Character &character)
{
    if (!character.whole || character.code == 0)
        return false;
    return native_border_encoding != BorderEncoding::latin1 || character.code <= 0xff;
}

qsizetype utf8_size(char32_t code)
{
    return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
}

// A text's size at the border, built up one character at a time: which encoding it goes out in
// depends on every character, so both sizes are kept.
class Measure
{
public:
    explicit Measure(BorderEncoding came_in) : came_in_(came_in) {}

    void add(const Character &character)
    {
        if (!border_holds(character))
            holdable_ = false;
        if (character.code > 0xff)
            latin1_ = false;
        ++latin1_bytes_;
        utf8_bytes_ += utf8_size(character.code);
    }

    void add(QStringView text)
    {
        for (qsizetype at = 0; at < text.size();) {
            const Character character = character_at(text, at);
            add(character);
            at += character.units;
        }
    }

    // The encoding the text goes out in: the one it came in where that holds all of it.
    BorderEncoding encoding() const
    {
        if (native_border_encoding == BorderEncoding::latin1)
            return BorderEncoding::latin1;
        return came_in_ == BorderEncoding::latin1 && latin1_ ? BorderEncoding::latin1
                                                             : BorderEncoding::utf8;
    }

    qsizetype size() const
    {
        if (!holdable_)
            return -1;
        return encoding() == BorderEncoding::latin1 ? latin1_bytes_ : utf8_bytes_;
    }

    bool fits(qsizetype max_bytes) const { return size() >= 0 && size() <= max_bytes; }

private:
    BorderEncoding came_in_;
    bool holdable_ = true;
    bool latin1_ = true;
    qsizetype latin1_bytes_ = 0;
    qsizetype utf8_bytes_ = 0;
};

// The text without the characters that the border cannot hold.
QString holdable_characters(QStringView text)
{
    QString kept(QLatin1String(""));
    kept.reserve(text.size());
    for (qsizetype at = 0; at < text.size();) {
        const Character character = character_at(text, at);
        if (border_holds(character))
            kept += text.mid(at, character.units);
        at += character.units;
    }
    return kept;
}

} // namespace

BorderText read_border_text(const char *bytes)
{
    if (!bytes)
        return {QString(), native_border_encoding};
#if defined(Q_OS_WIN)
    return {QString::fromLatin1(bytes), BorderEncoding::latin1};
#else
    // A byte order mark is part of the value: dropping it would change the bytes written back.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString decoded = utf8(QByteArrayView(bytes));
    if (utf8.hasError())
        return {QString::fromLatin1(bytes), BorderEncoding::latin1};
    return {decoded, BorderEncoding::utf8};
#endif
}

QByteArray to_border_text(const QString &text, BorderEncoding came_in)
{
    if (text.isNull())
        return {};
    const QString kept = holdable_characters(text);
    Measure measure(came_in);
    measure.add(kept);
    QByteArray bytes =
        measure.encoding() == BorderEncoding::latin1 ? kept.toLatin1() : kept.toUtf8();
    return bytes.isNull() ? QByteArray("") : bytes;
}

qsizetype border_size(QStringView text, BorderEncoding came_in)
{
    Measure measure(came_in);
    measure.add(text);
    return measure.size();
}

FittedText fit_border_text(const QString &text, qsizetype cursor, BorderEncoding came_in,
                           qsizetype max_bytes)
{
    cursor = std::clamp<qsizetype>(cursor, 0, text.size());
    Measure measure(came_in);
    measure.add(text);
    if (measure.fits(max_bytes))
        return {text, cursor};

    QStringView head = QStringView(text).left(cursor);
    QStringView tail = QStringView(text).mid(cursor);
    measure = Measure(came_in);
    measure.add(tail);
    if (!measure.fits(max_bytes)) {
        head = text;
        tail = {};
        measure = Measure(came_in);
    }
    // What shows as one character (a letter and its accents, a syllable's jamo, an emoji and its
    // modifiers) goes whole, so the cut falls only where one of the text's grapheme clusters ends.
    // Sizes only grow as clusters are added, so the first one that does not fit ends the cut.
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    qsizetype kept = 0;
    for (qsizetype end = clusters.toNextBoundary(); end > 0 && end <= head.size();
         end = clusters.toNextBoundary()) {
        Measure longer = measure;
        longer.add(head.mid(kept, end - kept));
        if (!longer.fits(max_bytes))
            break;
        measure = longer;
        kept = end;
    }
    return {head.left(kept).toString() + tail.toString(), kept};
}

} // namespace platform
