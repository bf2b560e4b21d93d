#include "platform/display.h"

namespace platform {

// A Windows session always has its desktop.
bool display_available()
{
    return true;
}

} // namespace platform
