// The process's ANSI code page, which the installer's 8-bit functions speak on Windows. Qt-free.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace border_text::ansi_code_page {

// The text's bytes in the code page, or none where the code page lacks one of its characters: no
// best-fit look-alike and no default character stands in for it.
std::optional<std::string> encode(std::u16string_view text);

// The bytes as text, or none where they do not come back as the very same bytes.
std::optional<std::u16string> decode(std::string_view bytes);

} // namespace border_text::ansi_code_page
