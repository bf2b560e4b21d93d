// The setup extension beside this library, called as its host: the attribute list in, the
// pairs of an accepted dialog out.
#pragma once

#include "attributes.h"

#include <optional>

namespace driver_setup {

struct ExtensionResult
{
    bool loaded = false;
    // The pairs OK handed back, in order; nullopt when the dialog ended any other way.
    std::optional<Attributes> pairs;
};

// Whether the extension loads, so that its absence is told before the user types anything.
bool extension_available();

ExtensionResult run_extension(const Attributes &attributes);

} // namespace driver_setup
