#include "stdio_guard.h"

namespace setup {

// Windows draws through no server connection that a standard stream could reach.
void keep_stdio_off_x_connections() {}

} // namespace setup
