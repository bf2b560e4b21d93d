// Which ODBC installer is in use: the platform's installer libraries, and which one a library is.
// A new installer is added here.
#pragma once

#include <string>
#include <vector>

namespace odbc_installer {

// Which installer reads the ODBC.INI profile, and so how it finds and parses its files.
enum class ProfileRules {
    unixodbc, // $ODBCINI or ~/.odbc.ini, and odbc.ini in $ODBCSYSINI or /etc
    iodbc,    // $ODBCINI or ~/.odbc.ini if readable, and $SYSODBCINI or /etc/odbc.ini
    registry, // Windows: no files
};

// An installer library and how it finds its profile.
struct InstallerLibrary
{
    std::string file_name;
    ProfileRules rules;
};

// The platform's installer libraries, in the order they are tried.
std::vector<InstallerLibrary> installer_libraries();

#if !defined(_WIN32)
// The rules of the installer library that holds function, one of its exports: iODBC's exports
// iodbcinst_version, unixODBC's does not.
ProfileRules rules_of_library_holding(const void *function);
#endif

} // namespace odbc_installer
