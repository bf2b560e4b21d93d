#include "default_working_path.h"

namespace platform {

std::string default_working_path()
{
    return "c:\\";
}

} // namespace platform
