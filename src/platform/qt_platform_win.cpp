#include "platform/qt_platform.h"

namespace platform {

// A Windows session always has its desktop, and Qt's Windows plugin needs nothing more.
QtPlatformChoice qt_platform_choice()
{
    return {"windows", true, true};
}

} // namespace platform
