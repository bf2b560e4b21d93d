#include "stdio_guard.h"

namespace driver_setup {

// Windows draws through no server connection that a standard stream could reach.
void keep_stdio_off_x_connections() {}

} // namespace driver_setup
