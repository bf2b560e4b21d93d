// What the dialog shows for a data source that does not exist yet, before the user changes
// anything; and the numbers as the dialog's spin boxes would show a stored text.
#pragma once

#include "settings_table.h"

#include <string>

namespace settings {

// In row order: each path the current directory or the default working path, as its row says
// (empty where it takes more bytes than a path field holds), each number in plain decimal.
Texts new_data_source_texts();

// The number a spin box of range shows for a stored text: read by number_from_text, then held
// within the range.
int shown_number(const std::string &text, const NumberRange &range);

// The texts as the dialog shows them: the paths as they are, each number as its spin box shows
// it, in plain decimal.
Texts shown_texts(Texts texts);

} // namespace settings
