// The attribute string that hosts hand over and SQLConfigDataSource and ConfigDSN take:
// "KEY=value" entries, each ended by a NUL, the whole ended by an empty entry. Values may hold
// '=' and ';' themselves.
#pragma once

#include "ascii_text.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace text_rules {

struct Attribute
{
    std::string key;
    std::string value;
};

using Attributes = std::vector<Attribute>;

// The entries of text in order, each split at its first '='; an entry without one is skipped.
// Null gives none.
inline Attributes parse_attributes(const char *text)
{
    Attributes attributes;
    if (!text)
        return attributes;
    for (const char *entry = text; *entry; entry += std::strlen(entry) + 1) {
        if (const char *equals = std::strchr(entry, '='))
            attributes.push_back({std::string(entry, equals), std::string(equals + 1)});
    }
    return attributes;
}

// The value of the first entry whose key matches without regard to ASCII case, or null.
inline const std::string *find_attribute(const Attributes &attributes, std::string_view key)
{
    for (const Attribute &attribute : attributes) {
        if (same_ignoring_case(attribute.key, key))
            return &attribute.value;
    }
    return nullptr;
}

} // namespace text_rules
