#pragma once

#include <cstdint>

// One data source setup: shows the dialog filled for attribute_list and returns 0 when OK
// handed the settings to the host, else 100. host_record may be null.
std::int32_t run_setup(void *attribute_list, const std::uint32_t *host_record);
