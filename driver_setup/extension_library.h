// The setup extension's entry point, from the extension installed beside this library.
#pragma once

#include "qbzetext.h"

namespace driver_setup {

// Loaded once, and kept for the process (the extension's application object lives until exit);
// null when it cannot be loaded.
qbzetext_complete_info_fn extension_entry();

} // namespace driver_setup
