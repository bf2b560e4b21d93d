#include "number_text.h"

#include "text_rules/ascii_text.h"

#include <climits>

namespace settings {

int number_from_text(const char *text)
{
    if (!text)
        return 0;
    while (text_rules::is_blank(*text))
        ++text;
    const bool negative = *text == '-';
    if (*text == '+' || *text == '-')
        ++text;
    // Accumulate towards the sign so that INT_MIN is reached without overflow.
    long long magnitude = 0;
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    for (; *text >= '0' && *text <= '9'; ++text) {
        magnitude = magnitude * 10 + (*text - '0');
        if (magnitude > limit)
            magnitude = limit;
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

std::string number_to_text(int number)
{
    return std::to_string(number);
}

} // namespace settings
