// The border text on any bytes: no replacement character appears unless the bytes spell one,
// and every text goes back to its bytes in the encoding it came in. The same input, read as
// UTF-16 with lone surrogates and NULs, is cut to a byte limit: the cut fits, falls between
// grapheme clusters, and takes only characters from before the cursor, or the end of the text.
#include "border_text/border_text.h"

#include <QStringDecoder>
#include <QTextBoundaryFinder>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

void read_and_write_back(const uint8_t *data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    const char *text = bytes.c_str(); // up to the first NUL, as at the border
    const border_text::BorderText read = border_text::read_border_text(text);
    const QByteArray back = border_text::to_border_text(read.text);

    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString strict = utf8(QByteArrayView(text));
    const bool valid_utf8 = !utf8.hasError();
    check(!valid_utf8 || back == QByteArray(text));
    check(!read.text.contains(QChar::ReplacementCharacter) ||
          strict.contains(QChar::ReplacementCharacter));
    check(!read.text.isNull() && !back.isNull());
    check(border_text::to_border_text(read.text, read.encoding) == QByteArray(text));
    check(border_text::border_size(read.text, read.encoding) == qsizetype(qstrlen(text)));
}

void cut_to_limit(const uint8_t *data, size_t size)
{
    if (size < 2)
        return;
    const qsizetype max_bytes = data[0];
    const auto came_in =
        data[1] & 1 ? border_text::BorderEncoding::latin1 : border_text::BorderEncoding::utf8;
    const QString text(reinterpret_cast<const QChar *>(data + 2), qsizetype((size - 2) / 2));
    const qsizetype cursor = text.isEmpty() ? 0 : (data[1] >> 1) % (text.size() + 1);

    const border_text::FittedText fitted =
        border_text::fit_border_text(text, cursor, came_in, max_bytes);
    const qsizetype fitted_size = border_text::border_size(fitted.text, came_in);
    check(fitted_size >= 0 && fitted_size <= max_bytes);
    check(border_text::to_border_text(fitted.text, came_in).size() == fitted_size);
    const QString kept = text.left(fitted.cursor);
    check(fitted.cursor <= cursor || fitted.text == kept);
    check(fitted.text == kept + text.mid(cursor) || fitted.text == kept);
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    clusters.setPosition(fitted.cursor);
    check(fitted.text == text || clusters.isAtBoundary());
    if (border_text::border_size(text, came_in) >= 0 &&
        border_text::border_size(text, came_in) <= max_bytes)
        check(fitted.text == text && fitted.cursor == cursor);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    read_and_write_back(data, size);
    cut_to_limit(data, size);
    return 0;
}
