// The border text on any bytes: no replacement character appears unless the bytes spell one,
// and valid UTF-8 comes back unchanged.
#include "platform/border_text.h"

#include <QStringDecoder>

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    const char *text = bytes.c_str(); // up to the first NUL, as at the border
    const QString read = platform::from_border_text(text);
    const QByteArray back = platform::to_border_text(read);

    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString strict = utf8(QByteArrayView(text));
    const bool valid_utf8 = !utf8.hasError();
    if (valid_utf8 && back != QByteArray(text))
        std::abort();
    if (read.contains(QChar::ReplacementCharacter) && !strict.contains(QChar::ReplacementCharacter))
        std::abort();
    if (read.isNull() || back.isNull())
        std::abort();
    return 0;
}
