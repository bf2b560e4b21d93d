// Bytes as the ODBC installers and the C library take them, whatever the process's locale: the
// blanks trimmed around names, values and numbers, and names that match without regard to
// ASCII case (as strcasecmp does in the C locale; other bytes match only themselves).
#pragma once

#include <string>
#include <string_view>

namespace text_rules {

// isspace's set in the C locale, which no other locale of the C library widens for a byte.
constexpr bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr char ascii_lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// The form that names same_ignoring_case takes for the same share.
inline std::string ascii_folded(std::string_view text)
{
    std::string folded(text);
    for (char &c : folded)
        c = ascii_lower(c);
    return folded;
}

constexpr bool same_ignoring_case(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ascii_lower(a[i]) != ascii_lower(b[i]))
            return false;
    }
    return true;
}

} // namespace text_rules
