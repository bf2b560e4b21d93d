// How a request ended, as ConfigDSN reports it: TRUE, or FALSE with one installer error.
#pragma once

#include <odbcinst.h>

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

} // namespace setup
