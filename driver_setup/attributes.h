// The attribute string that SQLConfigDataSource and ConfigDSN take (text_rules/attribute_string.h).
#pragma once

#include "text_rules/attribute_string.h"

namespace driver_setup {

using text_rules::Attribute;
using text_rules::attribute_string;
using text_rules::Attributes;
using text_rules::find_attribute;
using text_rules::parse_attributes;

// The first entry of text without an '=' (a key without a value, which no entry can hold), or
// null when there is none.
const char *entry_without_equals(const char *text);

} // namespace driver_setup
