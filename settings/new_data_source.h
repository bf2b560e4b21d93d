// What the dialog shows for a data source that does not exist yet, before the user changes
// anything; and the numbers as the dialog's spin boxes would show a stored text.
#pragma once

#include "settings_table.h"

#include <array>
#include <string>

namespace settings {

using Texts = std::array<std::string, setting_count>;

// In row order: the current directory for the first two paths, the default working path for the
// others (each empty where it takes more bytes than a path field holds), the two numbers in plain
// decimal.
Texts new_data_source_texts();

// The number a spin box of range shows for a stored text: read by number_from_text, then held
// within the range.
int shown_number(const std::string &text, const NumberRange &range);

} // namespace settings
