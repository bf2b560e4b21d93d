// A stored or given value that the ANSI code page lacks a character of reaches the extension's
// dialog as it shows there, not as it is. Should the dialog hand it back exactly as it showed
// it, the user left it alone, and it is stored as it was.
#pragma once

#include "text_rules/attribute_string.h"

#include <optional>
#include <string>
#include <vector>

namespace shown_values {

using text_rules::Attributes;

struct ShownValue
{
    // The setting's key as it is read (schema_path), without regard to case.
    std::string key;
    // In the ANSI code page, as the dialog was given it.
    std::string shown;
    // In UTF-8, as it is.
    std::string original;
};

// The pairs that OK handed back (in the ANSI code page) in UTF-8: each that came back as it was
// shown is its original again, and so is the SQI target entry that the dialog built of such
// paths. None where a pair is no text in the code page.
std::optional<Attributes> as_stored(const Attributes &pairs, const std::vector<ShownValue> &shown);

} // namespace shown_values
