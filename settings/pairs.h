// The KEY/value pairs that OK hands to the host, built from what the dialog shows.
#pragma once

#include "settings_table.h"
#include "text_rules/attribute_string.h"

#include <string>

namespace settings {

// "SQITARGET1", the key of the one SQI target entry.
std::string sqi_target_key();

// "SCHEMA_PATH=<schema>;DATA_PATH=<data>;".
std::string target_string(const std::string &schema_path, const std::string &data_path);

// The pairs in the order they are appended: each setting under its written key, then the SQI
// target entry. Each path as its field's bytes at the border (an empty one is written as an empty
// value), each number in plain decimal.
text_rules::Attributes pairs_to_save(const Texts &texts);

} // namespace settings
