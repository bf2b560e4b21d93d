// Whether the caller's entries can be stored so that the installer, and then the dialog, read
// them back as given: the driver's setup library and dsn-setup refuse what cannot be before
// anything is shown or written.
#pragma once

#include "text_rules/attribute_string.h"

#include <QtGlobal>

#include <string>

namespace odbc_ini {

// Why the entries cannot be stored as given (the first one that cannot), or empty: the rules of
// odbc_ini::entry_error for lines of at most longest_line bytes, and each number in plain
// decimal within the range its spin box holds (else the dialog would show another number).
std::string unstorable_entry(const text_rules::Attributes &entries, qsizetype longest_line);

} // namespace odbc_ini
