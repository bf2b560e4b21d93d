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

constexpr std::size_t profile_buffer_size = 256;

// A value cut to fit the profile buffer may end inside a UTF-8 sequence, which would make the
// whole value read as Latin-1; the split sequence goes instead. (Windows profiles are Latin-1.)
void drop_split_utf8_sequence(std::string &text)
{
#if !defined(_WIN32)
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    std::size_t start = text.size();
    while (start > 0 && text.size() - start < 3 && (byte(start - 1) & 0xC0) == 0x80)
        --start;
    if (start == 0)
        return;
    const unsigned char lead = byte(start - 1);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (text.size() - (start - 1) < length)
        text.resize(start - 1);
#else
    (void)text;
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
    // No section has an empty name: unixODBC would answer from the file's first section instead.
    if (!*section)
        return default_value;
    std::array<char, profile_buffer_size> buffer{};
    // The buffer holds the default before the read, so it holds a terminated text even when the
    // installer is missing or leaves the buffer alone.
    std::strncpy(buffer.data(), default_value, buffer.size() - 1);
    if (read_)
        read_(section, entry, default_value, buffer.data(), int(buffer.size()), "ODBC.INI");
    buffer.back() = '\0';
    std::string value = buffer.data();
    if (value.size() == buffer.size() - 1)
        drop_split_utf8_sequence(value);
    return value;
}

} // namespace platform
