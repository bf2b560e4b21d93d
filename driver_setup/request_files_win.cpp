#include "request_files.h"

#include <windows.h>

namespace driver_setup {

// odbccp32.dll keeps ODBC.INI in the registry: there is no file to check.
std::string why_files_unusable(const Installer &)
{
    return {};
}

std::string replace_error(const Installer &installer)
{
    const std::string key = installer.profile_file();
    constexpr char machine[] = "HKEY_LOCAL_MACHINE\\";
    const bool system = key.compare(0, sizeof machine - 1, machine) == 0;
    const std::string path = key.substr(key.find('\\') + 1);
    HKEY opened = nullptr;
    // Created where it is missing, as the installer's own writer would.
    const LONG status =
        RegCreateKeyExA(system ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER, path.c_str(), 0, nullptr,
                        0, KEY_WRITE, nullptr, &opened, nullptr);
    if (status == ERROR_SUCCESS) {
        RegCloseKey(opened);
        return {};
    }
    return "this user cannot write to " + key + "; nothing was asked or written";
}

} // namespace driver_setup
