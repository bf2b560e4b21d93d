#include "gtk2_process.h"

namespace toolkit {

bool gtk2_loaded()
{
    return false;
}

} // namespace toolkit
