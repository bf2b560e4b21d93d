#include "border_text_ansi.h"

#include <windows.h>

#include <climits>

namespace border_text::ansi_code_page {

std::optional<std::string> encode(std::u16string_view text)
{
    if (text.empty())
        return std::string();
    if (text.size() > INT_MAX / 4)
        return std::nullopt;
    const auto units = reinterpret_cast<LPCWCH>(text.data());
    const int count = static_cast<int>(text.size());
    // A double-byte code page takes up to two bytes a unit; a lone surrogate fails here.
    std::string bytes(text.size() * 2, '\0');
    BOOL defaulted = FALSE;
    const int written =
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, units, count, bytes.data(),
                            static_cast<int>(bytes.size()), nullptr, &defaulted);
    if (written <= 0 || defaulted)
        return std::nullopt;
    bytes.resize(static_cast<size_t>(written));
    return bytes;
}

std::optional<std::u16string> decode(std::string_view bytes)
{
    if (bytes.empty())
        return std::u16string();
    if (bytes.size() > INT_MAX / 2)
        return std::nullopt;
    const int count = static_cast<int>(bytes.size());
    std::u16string text(bytes.size(), u'\0');
    const int written = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), count,
                                            reinterpret_cast<LPWSTR>(text.data()), count);
    if (written <= 0)
        return std::nullopt;
    text.resize(static_cast<size_t>(written));
    // A code page may read two byte sequences as one character; only one of them comes back.
    const std::optional<std::string> again = encode(text);
    if (!again || *again != bytes)
        return std::nullopt;
    return text;
}

} // namespace border_text::ansi_code_page
