// The attribute string that hosts hand over and SQLConfigDataSource and ConfigDSN take:
// "KEY=value" entries, each ended by a NUL, the whole ended by an empty entry. Values may hold
// '=' and ';' themselves.
#pragma once

#include "ascii_text.h"

#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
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

// The attribute string of attributes, each entry "key=value", ended by the empty entry.
inline std::string attribute_string(const Attributes &attributes)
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

// The value of the first entry whose key matches without regard to ASCII case, or null.
inline const std::string *find_attribute(const Attributes &attributes, std::string_view key)
{
    for (const Attribute &attribute : attributes) {
        if (same_ignoring_case(attribute.key, key))
            return &attribute.value;
    }
    return nullptr;
}

// entries with each later entry of a key taking the place of the first one, its value kept
// where the first stood: a store holds one value a key. Two keys are the same where key_of gives
// the same text (the store's own folding). Found by hash: a request may hold thousands.
template <typename KeyOf> Attributes last_of_each(const Attributes &entries, KeyOf key_of)
{
    Attributes result;
    std::unordered_map<std::string, std::size_t> place;
    for (const Attribute &entry : entries) {
        const auto [found, added] = place.emplace(key_of(entry.key), result.size());
        if (added)
            result.push_back(entry);
        else
            result[found->second].value = entry.value;
    }
    return result;
}

} // namespace text_rules
