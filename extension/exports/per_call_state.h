// What links one call of complete_info to the dialog's OK slot. One copy per process: the host
// makes one call at a time, and each call overwrites what the last one left.
//
// Each value lives here alone, and run_setup owns it: it writes attribute_list and pair_context
// as the call starts, and result_code as QBZETEXT_NOTHING_APPENDED; the dialog only reads the
// first two (Setup::Ok() for its appends); the one other write is Ok()'s last step, which sets
// result_code to QBZETEXT_APPENDED; run_setup returns result_code.
#pragma once

#include "extension/imports/support_library.h"
#include "qbzetext.h"

#include <cstdint>

struct PerCallState
{
    // The host's handle, as the support library's functions take it; never looked into.
    qbsupp_list *attribute_list = nullptr;
    std::uint32_t pair_context = 0;
    std::int32_t result_code = QBZETEXT_NOTHING_APPENDED;
};

PerCallState &per_call_state();
