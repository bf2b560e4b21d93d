// The setup's own text on Windows is UTF-8, which holds every name and value a Unicode caller or
// the registry's wide functions give whole; the conversions to and from what Windows' functions
// take. None of them alters a character: where one cannot be carried over, the conversion fails.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wide_text {

// None where the bytes are not UTF-8.
std::optional<std::wstring> from_utf8(std::string_view text);
// None where the text holds half a character (a lone surrogate).
std::optional<std::string> to_utf8(std::wstring_view text);

// From the ANSI code page, or none where the bytes are not text in it.
std::optional<std::string> utf8_from_ansi(std::string_view bytes);
// Into the ANSI code page, or none where it lacks a character of the text (no best-fit
// look-alike, no default character stands in).
std::optional<std::string> ansi_from_utf8(std::string_view text);
// What shows of the text in the ANSI code page: each character it lacks as '?', which no path
// or data source name holds.
std::string ansi_shown(std::string_view text);

// The first character of the text that the ANSI code page lacks, as "U+XXXX"; empty when it has
// them all.
std::string first_character_outside_ansi(std::wstring_view text);

} // namespace wide_text
