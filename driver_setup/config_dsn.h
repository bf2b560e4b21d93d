// What every export of ConfigDSN does with a request in the setup's own text: one request at a
// time, through the installer that called, whose error it posts. Nothing of C++ crosses it,
// exceptions included.
#pragma once

#include "requests.h"

namespace driver_setup {

// return_address: where the export was called from, which names the calling installer.
BOOL config_dsn(void *return_address, const Request &request);

} // namespace driver_setup
