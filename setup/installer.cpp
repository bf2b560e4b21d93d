#include "installer.h"

#include "platform/odbc_installer.h"

#include <dlfcn.h>

#include <array>
#include <cstring>
#include <initializer_list>

namespace setup {

namespace {

// Lists the data sources in iODBC's files (unixODBC writes no such line, but reads one).
constexpr char data_sources_section[] = "ODBC Data Sources";
constexpr char profile[] = "ODBC.INI";

template <typename Function> bool resolve(void *handle, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

// Every function a request needs, found through handle (an object and the libraries it links).
bool resolve_all(void *handle, Installer::Api &api)
{
    return handle && resolve(handle, "SQLGetConfigMode", api.get_config_mode) &&
           resolve(handle, "SQLSetConfigMode", api.set_config_mode) &&
           resolve(handle, "SQLValidDSN", api.valid_dsn) &&
           resolve(handle, "SQLGetPrivateProfileString", api.get_profile_string) &&
           resolve(handle, "SQLWritePrivateProfileString", api.write_profile_string) &&
           resolve(handle, "SQLWriteDSNToIni", api.write_dsn_to_ini) &&
           resolve(handle, "SQLRemoveDSNFromIni", api.remove_dsn_from_ini) &&
           resolve(handle, "SQLPostInstallerError", api.post_installer_error);
}

constexpr std::array<const char *, 2> installer_libraries{"libodbcinst.so.2", "libiodbcinst.so.2"};

// Which installer a function belongs to decides where it looks for its files.
platform::ProfileRules rules_of(const void *function)
{
    Dl_info library{};
    const bool iodbc = dladdr(function, &library) && library.dli_fname &&
                       std::strstr(library.dli_fname, "libiodbcinst");
    return iodbc ? platform::ProfileRules::iodbc : platform::ProfileRules::unixodbc;
}

} // namespace

std::unique_ptr<Installer> Installer::calling(void *return_address)
{
    Api api;
    // Both installers can be loaded in one process; the one that called is the one whose files
    // and config mode this request is about. The handles stay open: the installers live as long
    // as the process that uses them.
    Dl_info caller{};
    if (dladdr(return_address, &caller) && caller.dli_fname &&
        resolve_all(dlopen(caller.dli_fname, RTLD_LAZY | RTLD_NOLOAD), api))
        return std::make_unique<Installer>(api);
    // A program that calls ConfigDSN itself, whose main object dlopen cannot name.
    if (resolve_all(RTLD_DEFAULT, api))
        return std::make_unique<Installer>(api);
    for (const int flags : {RTLD_LAZY | RTLD_NOLOAD, RTLD_NOW | RTLD_NODELETE}) {
        for (const char *library : installer_libraries) {
            if (resolve_all(dlopen(library, flags), api))
                return std::make_unique<Installer>(api);
        }
    }
    return nullptr;
}

Installer::Installer(const Api &api)
    : api_(api), rules_(rules_of(reinterpret_cast<const void *>(api.get_profile_string)))
{
    api_.get_config_mode(&entry_mode_);
}

void Installer::choose_mode(bool system_request)
{
    // A request for the user's data sources in mode BOTH still writes the user's file; reading
    // must look at that file alone, too.
    mode_ = system_request || entry_mode_ == ODBC_SYSTEM_DSN ? ODBC_SYSTEM_DSN : ODBC_USER_DSN;
}

void Installer::restore_mode() const
{
    api_.set_config_mode(entry_mode_);
}

void Installer::use_mode() const
{
    api_.set_config_mode(mode_);
}

bool Installer::profile_files_usable() const
{
    return platform::odbc_ini_files_safe_to_read(rules_);
}

bool Installer::valid_name(const std::string &name) const
{
    return api_.valid_dsn(name.c_str());
}

bool Installer::exists(const std::string &name) const
{
    if (name.empty())
        return false;
    // A section's entry names, or the name's line: only whether there is any text matters.
    std::array<char, 256> buffer{};
    use_mode();
    if (api_.get_profile_string(name.c_str(), nullptr, "", buffer.data(), int(buffer.size()),
                                profile) > 0 &&
        buffer[0] != '\0')
        return true;
    use_mode();
    buffer.fill('\0');
    return api_.get_profile_string(data_sources_section, name.c_str(), "", buffer.data(),
                                   int(buffer.size()), profile) > 0 &&
           buffer[0] != '\0';
}

std::string Installer::read(const std::string &name, const char *entry,
                            const char *default_value) const
{
    use_mode();
    return platform::OdbcInstaller(api_.get_profile_string, rules_)
        .read_odbc_ini(name.c_str(), entry, default_value);
}

bool Installer::create(const std::string &name, const char *driver) const
{
    use_mode();
    return api_.write_dsn_to_ini(name.c_str(), driver);
}

bool Installer::write(const std::string &name, const std::string &entry,
                      const std::string &value) const
{
    use_mode();
    return api_.write_profile_string(name.c_str(), entry.c_str(), value.c_str(), profile);
}

bool Installer::remove(const std::string &name) const
{
    use_mode();
    if (!api_.remove_dsn_from_ini(name.c_str()))
        return false;
    // unixODBC leaves a line that a file brought along; iODBC has removed its own already.
    use_mode();
    std::array<char, 256> buffer{};
    if (api_.get_profile_string(data_sources_section, name.c_str(), "", buffer.data(),
                                int(buffer.size()), profile) <= 0 ||
        buffer[0] == '\0')
        return true;
    use_mode();
    return api_.write_profile_string(data_sources_section, name.c_str(), nullptr, profile);
}

void Installer::post_error(DWORD code, const char *message) const
{
    api_.post_installer_error(code, message);
}

} // namespace setup
