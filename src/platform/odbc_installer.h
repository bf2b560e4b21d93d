// Reads the ODBC.INI profile through the platform's ODBC installer library, loaded at run time.
#pragma once

#include "host/odbc_installer_api.h"

#include <string>
#include <vector>

namespace platform {

class OdbcInstaller
{
public:
    // The installer of this process: the first of the platform's installer libraries that loads,
    // loaded on first use.
    static const OdbcInstaller &system();

    // Loads the first library of candidates that exports SQLGetPrivateProfileString, for the
    // rest of the process.
    explicit OdbcInstaller(const std::vector<std::string> &candidates);

    // Reads through read, an installer's SQLGetPrivateProfileString found by the caller.
    explicit OdbcInstaller(host::GetPrivateProfileString read) : read_(read) {}

    bool available() const { return read_ != nullptr; }

    // The entry of the ODBC.INI section, or default_value when the section or entry is absent
    // (an empty section name names none) or no installer library could be loaded; at most 255
    // bytes, as a 256-byte profile buffer holds.
    std::string read_odbc_ini(const char *section, const char *entry,
                              const char *default_value) const;

private:
    host::GetPrivateProfileString read_ = nullptr;
};

} // namespace platform
