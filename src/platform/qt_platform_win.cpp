#include "platform/qt_platform.h"

namespace platform {

// A Windows session always has its desktop, and Qt's Windows plugin needs nothing more.
bool qt_platform_can_start()
{
    return true;
}

} // namespace platform
