// Whether the caller's entries can be stored so that the calling installer, and then the dialog,
// read them back as given. Checked before anything is written.
#pragma once

#include "attributes.h"

#include <QtGlobal>

#include <string>

namespace setup {

// Why the entries cannot be stored as given (the first one that cannot), or empty: the rules of
// odbc_ini::entry_error for lines of at most longest_line bytes, and the two numbers in plain
// decimal within the range their spin box holds (else the dialog would show another number).
std::string unstorable_entry(const Attributes &entries, qsizetype longest_line);

} // namespace setup
