// Where a pair that OK hands to the host is kept in a data source's odbc.ini section, so that
// loading finds it there again: a setting under the key it is read by, the SQI target entry under
// its own key. Everything that stores the pairs (dsn-setup --write, the driver's setup library)
// uses this one table.
#pragma once

#include "settings_table.h"

#include <cstring>
#include <string>

namespace settings {

// The odbc.ini entry for a written key ("SCHEMA_PATH" gives "schema_path", "SQICOUNT" stays
// "SQICOUNT"); a key that no setting writes is kept as given.
inline std::string profile_entry(const char *pair_key)
{
    for (const Setting &setting : all_settings) {
        if (std::strcmp(pair_key, setting.key_written) == 0)
            return setting.key_read;
    }
    return pair_key;
}

} // namespace settings
