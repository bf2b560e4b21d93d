// The attribute string that SQLConfigDataSource and ConfigDSN take: "KEY=value" entries, each
// ended by a NUL, the whole ended by an empty entry. Values may hold '=' and ';' themselves.
#pragma once

#include <string>
#include <vector>

namespace setup {

struct Attribute
{
    std::string key;
    std::string value;
};

using Attributes = std::vector<Attribute>;

// The entries of text in order, each split at its first '='; an entry without one is skipped.
// Null gives none.
Attributes parse_attributes(const char *text);

// The first entry of text without an '=' (a key without a value, which no entry can hold), or
// null when there is none.
const char *entry_without_equals(const char *text);

// The value of the first entry whose key matches without regard to ASCII case, or null.
const std::string *find_attribute(const Attributes &attributes, const char *key);

// The attribute string of the entries (ended by the empty entry).
std::string attribute_string(const Attributes &attributes);

} // namespace setup
