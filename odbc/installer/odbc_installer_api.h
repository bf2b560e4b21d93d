// The ODBC installer function that loading calls. It is resolved at run time from the platform's
// installer library (see odbc_installer.h), so this is a function type, not an import.
#pragma once

#if defined(_WIN32)
#define QB_INSTALLER_CALL __stdcall
#else
#define QB_INSTALLER_CALL
#endif

namespace imports {

// int SQLGetPrivateProfileString(section, entry, default, return buffer, buffer size, file name)
using GetPrivateProfileString = int(QB_INSTALLER_CALL *)(const char *section, const char *entry,
                                                         const char *default_value, char *buffer,
                                                         int buffer_size, const char *file_name);

inline constexpr char get_private_profile_string_symbol[] = "SQLGetPrivateProfileString";

} // namespace imports
