// The files behind an installer library's ODBC.INI profile, and whether they are safe to read.
#pragma once

#include <string>
#include <vector>

namespace platform {

// How an installer library finds the ODBC.INI profile.
enum class ProfileRules {
    unixodbc, // $ODBCINI or ~/.odbc.ini, and odbc.ini in $ODBCSYSINI or /etc
    iodbc,    // $ODBCINI or ~/.odbc.ini if readable, and $SYSODBCINI or /etc/odbc.ini
    registry, // Windows: no files
};

// The files that a read of ODBC.INI may open, the user's and the system's, found from the
// environment the way the installer finds them.
std::vector<std::string> odbc_ini_files(ProfileRules rules);

// The file that a write of ODBC.INI in the user's (or the system's) config mode goes to, found
// the way the installer finds it; empty when it finds none.
std::string odbc_ini_file_written(ProfileRules rules, bool system);

// True when reading them can neither block nor run without end: each one is a regular file
// (after symbolic links) or does not exist. A FIFO blocks the installer in open(); a device such
// as /dev/zero keeps unixODBC's reader going for ever; a directory is no profile either.
bool odbc_ini_files_safe_to_read(ProfileRules rules);

} // namespace platform
