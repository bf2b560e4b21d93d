#include "gtk2_process.h"

namespace platform {

bool gtk2_loaded()
{
    return false;
}

} // namespace platform
