// How a request ended, as ConfigDSN reports it: TRUE, or FALSE with one installer error.
#pragma once

#if defined(_WIN32)
// odbcinst.h takes its types from windows.h there.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif
#include <odbcinst.h>

#include <mutex>
#include <set>
#include <string>

namespace driver_setup {

struct Outcome
{
    bool succeeded;
    DWORD error_code;
    // Static text: the installer may keep the pointer for the rest of the process.
    const char *message;
};

inline constexpr Outcome success{true, 0, nullptr};

constexpr Outcome failure(DWORD code, const char *message)
{
    return {false, code, message};
}

// The text within what the installers take of a message: iODBC hands back none of one of 511
// bytes or more (an error code of 0 instead), and unixODBC copies the whole into the caller's
// buffer of SQL_MAX_MESSAGE_LENGTH bytes (past its end where the length modulo 65,536 is
// smaller). A long name, path or value quoted in it keeps its start and end around "...".
std::string fitted_message(const std::string &text);

// A message made at run time (one that names a file or a value), kept for the rest of the
// process like a static text, fitted as above. The same text is kept once; past a few hundred,
// fallback is given instead, so that a long-running administrator cannot grow without end.
inline const char *lasting_message(const std::string &message, const char *fallback)
{
    constexpr std::size_t most_kept = 256;
    static std::mutex guard;
    static std::set<std::string> kept;
    const std::string text = fitted_message(message);
    const std::lock_guard<std::mutex> lock(guard);
    const auto found = kept.find(text);
    if (found != kept.end())
        return found->c_str();
    if (kept.size() >= most_kept)
        return fallback;
    return kept.insert(text).first->c_str();
}

} // namespace driver_setup
