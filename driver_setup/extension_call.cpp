/*
 * Runs the extension's dialog as its host and reduces the outcome to whether its entry point was
 * found and which pairs it appended.
 */
#include "extension_call.h"

#include "extension_library.h"
#include "host_side/host_call.h"

#include <utility>

namespace driver_setup {

bool extension_available()
{
    return extension_entry() != nullptr;
}

ExtensionResult run_extension(const Attributes &attributes)
{
    ExtensionResult result;
    const qbzetext_complete_info_fn complete_info = extension_entry();
    if (!complete_info)
        return result;
    result.loaded = true;
    host_call::Result call = host_call::call(complete_info, attribute_string(attributes));
    // With any other code, loaded stays true and pairs stays empty.
    if (call.code == QBZETEXT_APPENDED)
        result.pairs = std::move(call.pairs);
    return result;
}

} // namespace driver_setup
