// What links one call of complete_info to the dialog's OK slot. One copy per process: the host
// makes one call at a time, and each call overwrites what the last one left.
//
// Each value has one owner that writes it and is read from here alone: run_setup writes
// attribute_list and pair_context as the call starts and sets result_code to
// QBZETEXT_NOTHING_APPENDED; Setup::Ok() reads the first two for its appends and sets
// result_code to QBZETEXT_APPENDED as its last step; run_setup returns result_code.
#pragma once

#include "imports/support_library.h"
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
