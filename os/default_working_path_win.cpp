#include "default_working_path.h"

namespace os {

std::string default_working_path()
{
    return "c:\\";
}

} // namespace os
