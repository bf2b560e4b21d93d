// The settings that the dialog opens with, as plain values: from the host's attribute list, else
// the data source's ODBC.INI section, else the defaults.
#pragma once

#include "extension/imports/support_library.h"
#include "settings/settings_table.h"

#include <array>
#include <string>

namespace odbc_installer {
class OdbcInstaller;
}

namespace settings {

// One setting's, as its kind has it.
struct Value
{
    // A path as the bytes it came over the border in, unconverted: the field that shows it keeps
    // them, and their encoding, to write an untouched value back byte for byte.
    std::string path;
    // A number as read; its spin box clamps it into its range.
    int number = 0;
};

using Values = std::array<Value, setting_count>;

// Without a "DSN" entry the data source is new: each setting as a new data source starts
// (settings/new_data_source.h), and reads of nothing else. With one, each setting comes from the
// attribute list (an empty entry too), else from the section that the entry names, read through
// installer, else from its default for an existing data source.
Values load(qbsupp_list *attribute_list, const odbc_installer::OdbcInstaller &installer);

} // namespace settings
