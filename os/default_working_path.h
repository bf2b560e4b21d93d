#pragma once

#include <string>

namespace os {

// Where a new data source puts its sort, result-set and memo working files, as 8-bit text.
std::string default_working_path();

} // namespace os
