#include "current_directory.h"

#include "border_text/border_text_ansi.h"

#include <array>
#include <string_view>
#include <windows.h>

namespace os {

std::string current_directory()
{
    std::array<char, 512> buffer{};
    // The count excludes the terminator on success and includes it when the buffer is too small.
    const DWORD count = GetCurrentDirectoryA(DWORD(buffer.size()), buffer.data());
    if (count == 0 || count >= buffer.size())
        return {};
    // Where the code page lacks a character of the directory's name, the ANSI function gives a
    // look-alike or '?' in its place, which names another folder or none.
    std::array<wchar_t, 512> wide{};
    const DWORD units = GetCurrentDirectoryW(DWORD(wide.size()), wide.data());
    if (units == 0 || units >= wide.size())
        return {};
    const std::optional<std::string> exact = border_text::ansi_code_page::encode(
        std::u16string_view(reinterpret_cast<const char16_t *>(wide.data()), units));
    if (!exact || *exact != buffer.data())
        return {};
    return buffer.data();
}

} // namespace os
