#include "current_directory.h"

#include <array>
#include <unistd.h>

namespace os {

std::string current_directory()
{
    std::array<char, 512> buffer{};
    if (!getcwd(buffer.data(), buffer.size()))
        return {};
    return buffer.data();
}

} // namespace os
