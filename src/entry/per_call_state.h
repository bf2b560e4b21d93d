// What links one call of complete_info to the dialog's OK slot. One copy per process: the host
// makes one call at a time, and each call overwrites what the last one left.
#pragma once

#include <cstdint>

inline constexpr std::int32_t result_appended = 0;           // SQL_SUCCESS
inline constexpr std::int32_t result_nothing_appended = 100; // SQL_NO_DATA

struct PerCallState
{
    void *attribute_list = nullptr;
    std::uint32_t pair_context = 0;
    std::int32_t result_code = result_nothing_appended;
};

PerCallState &per_call_state();
