// The files behind an installer library's ODBC.INI profile, and whether they are safe to read.
#pragma once

#include "installer_libraries.h"

#include <string>
#include <vector>

namespace odbc_installer {

// The files that a read of ODBC.INI may open, the user's and the system's, found from the
// environment the way the installer finds them.
std::vector<std::string> odbc_ini_files(ProfileRules rules);

// The file that a write of ODBC.INI in the user's (or the system's) config mode goes to, found
// the way the installer finds it; empty when it finds none.
std::string odbc_ini_file_written(ProfileRules rules, bool system);

// Why reading them could block or run without end, as a sentence naming the file, or empty: each
// one must be a regular file (after symbolic links) or absent, since a FIFO blocks the installer
// in open(), a device such as /dev/zero keeps unixODBC's reader going for ever and a directory is
// no profile either; and iODBC's reader loops for ever on a NUL byte anywhere in a file.
std::string odbc_ini_files_fault(ProfileRules rules);

// True when a read could find something and is safe: at least one of the files exists, and
// odbc_ini_files_fault finds nothing. Where none exists, unixODBC's read would create the
// user's file, an empty odbc.ini where there was none. (Windows: always.)
bool odbc_ini_files_worth_reading(ProfileRules rules);

} // namespace odbc_installer
