// The seven settings that the dialog opens with, as plain values: from the host's attribute
// list, else the data source's ODBC.INI section, else the defaults.
#pragma once

#include "extension/imports/support_library.h"
#include "settings/settings_table.h"

#include <array>
#include <string>

namespace odbc_installer {
class OdbcInstaller;
}

namespace settings {

struct Values
{
    // Each path as the bytes it came over the border in, unconverted: the field that shows it
    // keeps them, and their encoding, to write an untouched value back byte for byte.
    std::array<std::string, path_count> paths;
    // As read; the spin boxes clamp them into their ranges.
    int sort_mem = new_sort_mem;
    int rs_mem = new_rs_mem;
};

// Without a "DSN" entry the data source is new: the current directory for the first two paths,
// the default working path for the others (each empty where it takes more bytes than a path
// field holds), and reads of nothing else. With one, each setting
// comes from the attribute list (an empty entry too), else from the section that the entry
// names, read through installer, else from its default for an existing data source.
Values load(qbsupp_list *attribute_list, const odbc_installer::OdbcInstaller &installer);

} // namespace settings
