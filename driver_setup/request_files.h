// What the request's profile files allow, checked before anything is asked or written.
#pragma once

#include "installer.h"

#include <string>

namespace driver_setup {

// Why this installer cannot read its files safely, as a sentence naming the first such file: one
// that is there but not a regular file (after links), or that its reader would loop on; or empty.
std::string why_files_unusable(const Installer &installer);

// Why this user cannot replace what the request writes, as a sentence naming it, or empty.
std::string replace_error(const Installer &installer);

} // namespace driver_setup
