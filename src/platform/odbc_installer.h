// Reads the ODBC.INI profile through the platform's ODBC installer library, found at run time.
#pragma once

#include "host/odbc_installer_api.h"
#include "platform/odbc_ini_files.h"
#include "platform/shared_library.h"

#include <string>
#include <vector>

namespace platform {

// An installer library and how it finds its profile.
struct InstallerLibrary
{
    std::string file_name;
    ProfileRules rules;
};

class OdbcInstaller
{
public:
    // The installer for one call, of the platform's installer libraries: chosen anew each time,
    // since a host may load its installer after an earlier call.
    static OdbcInstaller system();

    // The first candidate that the process has loaded already (the host's installer: a second
    // one would have a config mode and files of its own), other than one loaded here before;
    // else the one loaded here before; else the first candidate that loads, for the rest of the
    // process. A candidate counts only if it exports SQLGetPrivateProfileString.
    explicit OdbcInstaller(const std::vector<InstallerLibrary> &candidates);

    // Reads through read, an installer's SQLGetPrivateProfileString found by the caller, which
    // finds its files by rules.
    OdbcInstaller(host::GetPrivateProfileString read, ProfileRules rules)
        : read_(read), rules_(rules)
    {
    }

    bool available() const { return read_ != nullptr; }

    // The entry of the ODBC.INI section, or default_value when the section or entry is absent
    // (an empty section name names none), no installer library could be found, or a file the
    // installer would read is not a regular file; at most 255 bytes, as a 256-byte profile
    // buffer holds.
    std::string read_odbc_ini(const char *section, const char *entry,
                              const char *default_value) const;

private:
    bool use(LibraryReference library, ProfileRules rules);

    LibraryReference library_;
    host::GetPrivateProfileString read_ = nullptr;
    ProfileRules rules_ = ProfileRules::registry;
};

} // namespace platform
