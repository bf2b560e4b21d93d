#include "platform/odbc_installer.h"

#include "platform/shared_library.h"

#include <array>
#include <cstring>

namespace platform {

namespace {

std::vector<std::string> platform_installer_libraries()
{
#if defined(_WIN32)
    return {"odbccp32.dll"};
#else
    return {"libodbcinst.so.2", "libiodbcinst.so.2"};
#endif
}

} // namespace

const OdbcInstaller &OdbcInstaller::system()
{
    static const OdbcInstaller installer(platform_installer_libraries());
    return installer;
}

OdbcInstaller::OdbcInstaller(const std::vector<std::string> &candidates)
{
    for (const auto &name : candidates) {
        void *library = load_library_for_process(name.c_str());
        read_ = reinterpret_cast<host::GetPrivateProfileString>(
            library_symbol(library, host::get_private_profile_string_symbol));
        if (read_)
            return;
    }
}

std::string OdbcInstaller::read_odbc_ini(const char *section, const char *entry,
                                         const char *default_value) const
{
    std::array<char, 256> buffer{};
    // The buffer holds the default before the read, so it holds a terminated text even when the
    // installer is missing or leaves the buffer alone.
    std::strncpy(buffer.data(), default_value, buffer.size() - 1);
    if (read_)
        read_(section, entry, default_value, buffer.data(), int(buffer.size()), "ODBC.INI");
    buffer.back() = '\0';
    return buffer.data();
}

} // namespace platform
