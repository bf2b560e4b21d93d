// Reads the ODBC.INI profile through the platform's ODBC installer library, found at run time.
#pragma once

#include "installer_libraries.h"
#include "odbc_ini_files.h"
#include "odbc_installer_api.h"
#include "os/shared_library.h"

#include <string>
#include <vector>

namespace odbc_installer {

// A default that no earlier read in this process used: unixODBC answers from a cache kept by
// section, entry and default for a while, cut to the buffer it was read into then, and that
// would still hold an old file's values.
std::string fresh_profile_default();

class OdbcInstaller
{
public:
    // The installer for one call, of the platform's installer libraries: chosen anew for each
    // call, since a host may load its installer after an earlier one, and only at the call's
    // first read, since choosing looks through the process's libraries (a cost that a new data
    // source, which reads nothing, need not pay before its dialog shows).
    static OdbcInstaller system();

    // The first candidate that the process has loaded already (the host's installer: a second
    // one would have a config mode and files of its own), other than one loaded here before;
    // else the one loaded here before; else the first candidate that loads, for the rest of the
    // process. A candidate counts only if it exports SQLGetPrivateProfileString.
    explicit OdbcInstaller(const std::vector<InstallerLibrary> &candidates);

    // Reads through read, an installer's SQLGetPrivateProfileString found by the caller, which
    // finds its files by rules.
    OdbcInstaller(imports::GetPrivateProfileString read, ProfileRules rules)
        : read_(read), rules_(rules)
    {
    }

    bool available() const;

    // The entry of the ODBC.INI section, or default_value when the section or entry is absent
    // (an empty section name names none), no installer library could be found, or a file the
    // installer would read is not a regular file. Whole, however long (up to 64 KiB, cut
    // between UTF-8 characters beyond), so that a value left alone goes back as stored.
    std::string read_odbc_ini(const char *section, const char *entry,
                              const char *default_value) const;

private:
    OdbcInstaller() = default;
    void choose(const std::vector<InstallerLibrary> &candidates) const;
    bool use(os::LibraryReference library, ProfileRules rules) const;
    // The choice that system() leaves to the first read.
    void choose_if_deferred() const;

    // Mutable for the deferred choice only: once made, none of them changes.
    mutable std::vector<InstallerLibrary> deferred_;
    mutable os::LibraryReference library_;
    mutable imports::GetPrivateProfileString read_ = nullptr;
    mutable ProfileRules rules_ = ProfileRules::registry;
};

} // namespace odbc_installer
