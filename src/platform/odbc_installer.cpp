#include "platform/odbc_installer.h"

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
        auto library = std::make_unique<SharedLibrary>(name.c_str());
        const auto read = reinterpret_cast<host::GetPrivateProfileString>(
            library->symbol(host::get_private_profile_string_symbol));
        if (read) {
            library_ = std::move(library);
            read_ = read;
            return;
        }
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
