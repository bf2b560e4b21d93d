#include "platform/current_directory.h"

#include <array>
#include <windows.h>

namespace platform {

std::string current_directory()
{
    std::array<char, 512> buffer{};
    // The count excludes the terminator on success and includes it when the buffer is too small.
    const DWORD count = GetCurrentDirectoryA(DWORD(buffer.size()), buffer.data());
    if (count == 0 || count >= buffer.size())
        return {};
    return buffer.data();
}

} // namespace platform
