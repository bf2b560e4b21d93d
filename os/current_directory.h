#pragma once

#include <string>

namespace os {

// The process's current directory as 8-bit text; empty when it cannot be had or needs more than
// the 512 bytes (terminator included) that the setup allows for it.
std::string current_directory();

} // namespace os
