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

std::string attribute_string(const Attributes &attributes)
{
    std::string text;
    for (const Attribute &attribute : attributes) {
        text += attribute.key;
        text += '=';
        text += attribute.value;
        text += '\0';
    }
    text += '\0';
    return text;
}

} // namespace driver_setup
