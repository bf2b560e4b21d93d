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

namespace setup {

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

// A message made at run time (one that names a file or a value), kept for the rest of the
// process like a static text. The same text is kept once; past a few hundred, fallback is
// given instead, so that a long-running administrator cannot grow without end.
inline const char *lasting_message(const std::string &text, const char *fallback)
{
    constexpr std::size_t most_kept = 256;
    static std::mutex guard;
    static std::set<std::string> kept;
    const std::lock_guard<std::mutex> lock(guard);
    const auto found = kept.find(text);
    if (found != kept.end())
        return found->c_str();
    if (kept.size() >= most_kept)
        return fallback;
    return kept.insert(text).first->c_str();
}

} // namespace setup
