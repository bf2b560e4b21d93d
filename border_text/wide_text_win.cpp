/*
 * Converts text between UTF-8, UTF-16 and the process's ANSI code page, with UTF-16 as the middle
 * step between the two 8-bit forms. A whole-text conversion that cannot carry everything returns
 * no value, which is passed on to the caller, while empty text succeeds with an empty result. The
 * last two functions walk the text character by character instead, so that one the code page lacks
 * can be replaced or named on its own.
 */
#include "wide_text_win.h"

#include "border_text_ansi.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdio>

namespace wide_text {

namespace {

std::u16string_view units(std::wstring_view text)
{
    // Windows' wchar_t is a 16-bit UTF-16 unit, so only the type changes; the view borrows the
    // text's memory and must not outlive it.
    return {reinterpret_cast<const char16_t *>(text.data()), text.size()};
}

std::wstring wide(std::u16string_view text)
{
    return {reinterpret_cast<const wchar_t *>(text.data()), text.size()};
}

// The UTF-16 units of the character that starts at at: two for a surrogate pair, else one; zero
// for half a character.
std::size_t character_units(std::wstring_view text, std::size_t at)
{
    const auto high = [](wchar_t unit) { return unit >= 0xd800 && unit <= 0xdbff; };
    const auto low = [](wchar_t unit) { return unit >= 0xdc00 && unit <= 0xdfff; };
    if (high(text[at]))
        return at + 1 < text.size() && low(text[at + 1]) ? 2 : 0;
    return low(text[at]) ? 0 : 1;
}

} // namespace

std::optional<std::wstring> from_utf8(std::string_view text)
{
    // MultiByteToWideChar rejects a length of zero, and its result of 0 means failure below, so
    // empty text is answered first.
    if (text.empty())
        return std::wstring();
    if (text.size() > INT_MAX)
        return std::nullopt;
    const int size = int(text.size());
    // UTF-8 takes no fewer bytes than UTF-16 takes units.
    std::wstring converted(text.size(), L'\0');
    const int written = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size,
                                            converted.data(), size);
    if (written <= 0)
        return std::nullopt;
    converted.resize(std::size_t(written));
    return converted;
}

std::optional<std::string> to_utf8(std::wstring_view text)
{
    if (text.empty())
        return std::string();
    if (text.size() > INT_MAX / 3)
        return std::nullopt;
    const int size = int(text.size());
    // Three bytes a unit is the most UTF-8 needs: € is one unit and three bytes, a surrogate pair
    // two units and four bytes.
    std::string converted(text.size() * 3, '\0');
    // Half a character (a lone surrogate) fails rather than becoming U+FFFD.
    const int written =
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), size, converted.data(),
                            int(converted.size()), nullptr, nullptr);
    if (written <= 0)
        return std::nullopt;
    converted.resize(std::size_t(written));
    return converted;
}

std::optional<std::string> utf8_from_ansi(std::string_view bytes)
{
    const std::optional<std::u16string> text = border_text::ansi_code_page::decode(bytes);
    if (!text)
        return std::nullopt;
    return to_utf8(wide(*text));
}

std::optional<std::string> ansi_from_utf8(std::string_view text)
{
    const std::optional<std::wstring> converted = from_utf8(text);
    if (!converted)
        return std::nullopt;
    return border_text::ansi_code_page::encode(units(*converted));
}

std::string ansi_shown(std::string_view text)
{
    // Text that is not UTF-8 shows as nothing at all.
    const std::wstring converted = from_utf8(text).value_or(std::wstring());
    std::string shown;
    for (std::size_t at = 0; at < converted.size();) {
        // Half a character counts as zero units; taking at least one keeps the loop moving, and
        // its failed encoding shows as '?'.
        const std::size_t count = std::max<std::size_t>(character_units(converted, at), 1);
        const std::optional<std::string> bytes =
            border_text::ansi_code_page::encode(units(converted).substr(at, count));
        shown += bytes ? *bytes : std::string("?");
        at += count;
    }
    return shown;
}

std::string first_character_outside_ansi(std::wstring_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t count = std::max<std::size_t>(character_units(text, at), 1);
        if (!border_text::ansi_code_page::encode(units(text).substr(at, count))) {
            // For the pair D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, named "U+1F600".
            const unsigned code = count == 2 ? 0x10000u + ((unsigned(text[at]) - 0xd800u) << 10) +
                                                   (unsigned(text[at + 1]) - 0xdc00u)
                                             : unsigned(text[at]);
            char name[16];
            std::snprintf(name, sizeof name, "U+%04X", code);
            return name;
        }
        at += count;
    }
    return {};
}

} // namespace wide_text
