// Writing all of a text to a file descriptor, which one write() may not do.
#pragma once

#include <string_view>

namespace os {

// Writes on until all of text is written, again after a signal interrupts; false where a write
// fails, with errno saying why.
bool write_whole(int fd, std::string_view text);

} // namespace os
