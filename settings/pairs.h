// The ten KEY/value pairs that OK hands to the host, built from what the dialog shows.
#pragma once

#include "settings_table.h"

#include <array>
#include <string>
#include <vector>

namespace settings {

struct Pair
{
    std::string key;
    std::string value;
};

// Each path as its field's bytes at the border; an empty one is written as an empty value.
using Paths = std::array<std::string, path_count>;

// "SCHEMA_PATH=<schema>;DATA_PATH=<data>;".
std::string target_string(const std::string &schema_path, const std::string &data_path);

// The pairs in the order they are appended: the five paths, the two numbers, then the SQI target
// entry.
std::vector<Pair> pairs_to_save(const Paths &paths, int sort_mem, int rs_mem);

} // namespace settings
