#include "border_text.h"

#if defined(Q_OS_WIN)
#include "border_text_ansi.h"
#endif

#include <QStringDecoder>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace border_text {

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

// The border is NUL-terminated: no NUL, no half character. Which other characters it holds
// depends on the encoding the text goes out in.
bool border_holds(const Character &character)
{
    return character.whole && character.code != 0;
}

// The character's bytes in the ANSI code page, -1 where it has none.
qsizetype ansi_size(QStringView character)
{
#if defined(Q_OS_WIN)
    const std::optional<std::string> bytes = ansi_code_page::encode(
        std::u16string_view(reinterpret_cast<const char16_t *>(character.utf16()),
                            static_cast<size_t>(character.size())));
    return bytes ? static_cast<qsizetype>(bytes->size()) : -1;
#else
    Q_UNUSED(character);
    return -1;
#endif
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

    void add(const Character &character, QStringView units)
    {
        if (!border_holds(character))
            holdable_ = false;
        if (character.code > 0xff)
            latin1_ = false;
        ++latin1_bytes_;
        utf8_bytes_ += utf8_size(character.code);
        if (native_border_encoding == BorderEncoding::ansi && ansi_bytes_ >= 0) {
            const qsizetype bytes = ansi_size(units);
            ansi_bytes_ = bytes < 0 ? -1 : ansi_bytes_ + bytes;
        }
    }

    void add(QStringView text)
    {
        for (qsizetype at = 0; at < text.size();) {
            const Character character = character_at(text, at);
            add(character, text.mid(at, character.units));
            at += character.units;
        }
    }

    // The encoding the text goes out in: the one it came in where that holds all of it.
    BorderEncoding encoding() const
    {
        return came_in_ == BorderEncoding::latin1 && latin1_ ? BorderEncoding::latin1
                                                             : native_border_encoding;
    }

    qsizetype size() const
    {
        if (!holdable_)
            return -1;
        switch (encoding()) {
        case BorderEncoding::latin1:
            return latin1_bytes_;
        case BorderEncoding::ansi:
            return ansi_bytes_;
        case BorderEncoding::utf8:
            break;
        }
        return utf8_bytes_;
    }

    bool fits(qsizetype max_bytes) const { return size() >= 0 && size() <= max_bytes; }

private:
    BorderEncoding came_in_;
    bool holdable_ = true;
    bool latin1_ = true;
    qsizetype latin1_bytes_ = 0;
    qsizetype utf8_bytes_ = 0;
    qsizetype ansi_bytes_ = 0;
};

// The text without the characters that the border cannot hold; with in_ansi, without those the
// ANSI code page lacks too.
QString holdable_characters(QStringView text, bool in_ansi)
{
    QString kept(QLatin1String(""));
    kept.reserve(text.size());
    for (qsizetype at = 0; at < text.size();) {
        const Character character = character_at(text, at);
        const QStringView units = text.mid(at, character.units);
        if (border_holds(character) && (!in_ansi || ansi_size(units) >= 0))
            kept += units;
        at += character.units;
    }
    return kept;
}

#if defined(Q_OS_WIN)
QByteArray to_ansi(const QString &text)
{
    const std::optional<std::string> bytes = ansi_code_page::encode(std::u16string_view(
        reinterpret_cast<const char16_t *>(text.utf16()), static_cast<size_t>(text.size())));
    return bytes ? QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size()))
                 : QByteArray("");
}
#endif

} // namespace

BorderText read_border_text(const char *bytes)
{
    if (!bytes)
        return {QString(), native_border_encoding};
#if defined(Q_OS_WIN)
    const std::optional<std::u16string> decoded = ansi_code_page::decode(bytes);
    if (!decoded)
        return {QString::fromLatin1(bytes), BorderEncoding::latin1};
    QString text(QLatin1String(""));
    text.append(reinterpret_cast<const QChar *>(decoded->data()),
                static_cast<qsizetype>(decoded->size()));
    return {text, BorderEncoding::ansi};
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
    QString kept = holdable_characters(text, false);
    Measure measure(came_in);
    measure.add(kept);
    const BorderEncoding encoding = measure.encoding();
    if (encoding == BorderEncoding::ansi)
        kept = holdable_characters(kept, true);
    QByteArray bytes;
    switch (encoding) {
    case BorderEncoding::latin1:
        bytes = kept.toLatin1();
        break;
    case BorderEncoding::utf8:
        bytes = kept.toUtf8();
        break;
    case BorderEncoding::ansi:
#if defined(Q_OS_WIN)
        bytes = to_ansi(kept);
#endif
        break;
    }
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

} // namespace border_text
