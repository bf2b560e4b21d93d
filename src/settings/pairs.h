// The ten KEY/value pairs that OK hands to the host, built from what the dialog shows.
#pragma once

#include "settings/settings_table.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace settings {

struct Pair
{
    std::string key;
    std::string value;
};

// A path field's text as 8-bit text; nullopt is the toolkit's null string, which writes no pair
// and no part of the target string, while an empty text writes both with an empty value. A
// QLineEdit never gives a null text in Qt 6, so the dialog always passes a text; the rule stays
// here, where the pairs are built and a test can reach it, because the saved pairs are defined
// for the null string too.
using PathText = std::optional<std::string>;

// "SCHEMA_PATH=<schema>;DATA_PATH=<data>;", each part only for a path that is not null.
std::string target_string(const PathText &schema_path, const PathText &data_path);

// The pairs in the order they are appended: the paths that are not null, the two numbers, then
// the SQI target entry.
std::vector<Pair> pairs_to_save(const std::array<PathText, path_count> &paths, int sort_mem,
                                int rs_mem);

} // namespace settings
