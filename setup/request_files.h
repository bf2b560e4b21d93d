// What the request's profile files allow, checked before anything is asked or written.
#pragma once

#include "installer.h"

#include <string>

namespace setup {

// The first file this installer would read that is there but not a regular file (after links),
// or empty.
std::string unusable_file(const Installer &installer);

// Why this user cannot replace what the request writes, as a sentence naming it, or empty.
std::string replace_error(const Installer &installer);

} // namespace setup
