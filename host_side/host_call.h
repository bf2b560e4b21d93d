// One call into the setup extension as its hosts here make it: a fresh attribute list of the
// support library from an attribute string, complete_info with a host record of zeros, and the
// pairs appended to the list, in order.
#pragma once

#include "qbzetext.h"
#include "text_rules/attribute_string.h"

#include <cstdint>
#include <string>

namespace host_call {

struct Result
{
    // False when the attribute list could not be made: the extension was not called.
    bool called = false;
    int32_t code = QBZETEXT_NOTHING_APPENDED;
    // Whatever was appended, read whatever the code: by the extension's contract, nothing unless
    // the code is QBZETEXT_APPENDED.
    text_rules::Attributes pairs;
};

// attribute_string: "KEY=value" entries, each ended by a NUL, the whole by an empty entry.
Result call(qbzetext_complete_info_fn complete_info, const std::string &attribute_string);

} // namespace host_call
