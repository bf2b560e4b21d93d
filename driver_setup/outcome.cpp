#include "outcome.h"

namespace driver_setup {

namespace {

// Room for the terminating NUL and one byte more, which iODBC's copy wants.
constexpr std::size_t longest_message = SQL_MAX_MESSAGE_LENGTH - 2;
// A run of the message without blanks longer than this is shortened in its middle.
constexpr std::size_t longest_word = 72;
constexpr std::size_t kept_each_end = 32;
constexpr char omitted[] = "...";

bool continues_character(char c)
{
    return (static_cast<unsigned char>(c) & 0xc0) == 0x80;
}

// The first count bytes of text, less a character cut at the end.
std::string head(const std::string &text, std::size_t count)
{
    while (count > 0 && count < text.size() && continues_character(text[count]))
        --count;
    return text.substr(0, count);
}

// The last count bytes of text, less a character cut at the start.
std::string tail(const std::string &text, std::size_t count)
{
    std::size_t from = text.size() - count;
    while (from < text.size() && continues_character(text[from]))
        ++from;
    return text.substr(from);
}

} // namespace

std::string fitted_message(const std::string &text)
{
    std::string fitted;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t blank = text.find(' ', at);
        const std::size_t end = blank == std::string::npos ? text.size() : blank;
        const std::string word = text.substr(at, end - at);
        fitted += word.size() > longest_word
                      ? head(word, kept_each_end) + omitted + tail(word, kept_each_end)
                      : word;
        if (end < text.size())
            fitted += ' ';
        at = end + 1;
    }
    if (fitted.size() > longest_message)
        fitted = head(fitted, longest_message - (sizeof omitted - 1)) + omitted;
    return fitted;
}

} // namespace driver_setup
