/*
 * Steps through NUL-terminated entries by their lengths until one lacks '=' or an empty one ends
 * the list.
 */
#include "attributes.h"

#include <cstring>

namespace driver_setup {

const char *entry_without_equals(const char *text)
{
    for (const char *entry = text; entry && *entry; entry += std::strlen(entry) + 1) {
        if (!std::strchr(entry, '='))
            return entry;
    }
    return nullptr;
}

} // namespace driver_setup
