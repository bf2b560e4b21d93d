#include "attributes.h"

#include <strings.h>

#include <cstring>

namespace setup {

Attributes parse_attributes(const char *text)
{
    Attributes attributes;
    if (!text)
        return attributes;
    for (const char *entry = text; *entry; entry += std::strlen(entry) + 1) {
        const char *equals = std::strchr(entry, '=');
        if (equals)
            attributes.push_back({std::string(entry, equals), std::string(equals + 1)});
    }
    return attributes;
}

const char *entry_without_equals(const char *text)
{
    for (const char *entry = text; entry && *entry; entry += std::strlen(entry) + 1) {
        if (!std::strchr(entry, '='))
            return entry;
    }
    return nullptr;
}

const std::string *find_attribute(const Attributes &attributes, const char *key)
{
    for (const Attribute &attribute : attributes) {
        if (strcasecmp(attribute.key.c_str(), key) == 0)
            return &attribute.value;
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

} // namespace setup
