// The ODBC installer library that called ConfigDSN (unixODBC's libodbcinst or iODBC's
// libiodbcinst), used for every read and write of the request, in the request's config mode.
#pragma once

#include "platform/odbc_ini_files.h"

#include <odbcinst.h>

#include <memory>
#include <string>

namespace setup {

class Installer
{
public:
    // The installer that holds the code at return_address (or that the object there links),
    // else the one the process links, else one already loaded, else the first that loads.
    // Null when none can be found.
    static std::unique_ptr<Installer> calling(void *return_address);

    // The config mode every read and write of this request uses.
    void choose_mode(bool system_request);
    // Back to the mode the installer had when ConfigDSN was entered.
    void restore_mode() const;

    // Whether the files this installer would read and write are regular files or absent: a
    // FIFO, a device such as /dev/zero or a directory would block it or keep it busy for ever.
    bool profile_files_usable() const;

    bool valid_name(const std::string &name) const;
    // The section has an entry, or [ODBC Data Sources] lists the name.
    bool exists(const std::string &name) const;
    // One entry of the data source's section, cut as a 256-byte profile buffer cuts it;
    // default_value when absent.
    std::string read(const std::string &name, const char *entry, const char *default_value) const;

    // Creates the section afresh with Driver= (the installer's own form of it).
    bool create(const std::string &name, const char *driver) const;
    bool write(const std::string &name, const std::string &entry, const std::string &value) const;
    // Deletes the section and the name's line in [ODBC Data Sources].
    bool remove(const std::string &name) const;

    // The installer clears posted errors on every call, so this comes last. message must stay
    // valid for the life of the process: iODBC keeps the pointer, not a copy.
    void post_error(DWORD code, const char *message) const;

    // The installer's own functions, resolved from its library.
    struct Api
    {
        decltype(&::SQLGetConfigMode) get_config_mode = nullptr;
        decltype(&::SQLSetConfigMode) set_config_mode = nullptr;
        decltype(&::SQLValidDSN) valid_dsn = nullptr;
        decltype(&::SQLGetPrivateProfileString) get_profile_string = nullptr;
        decltype(&::SQLWritePrivateProfileString) write_profile_string = nullptr;
        decltype(&::SQLWriteDSNToIni) write_dsn_to_ini = nullptr;
        decltype(&::SQLRemoveDSNFromIni) remove_dsn_from_ini = nullptr;
        decltype(&::SQLPostInstallerError) post_installer_error = nullptr;
    };

    explicit Installer(const Api &api);

private:
    // iODBC resets the mode to BOTH after each write, so it is set again before every call.
    void use_mode() const;

    Api api_;
    platform::ProfileRules rules_;
    UWORD entry_mode_ = ODBC_BOTH_DSN;
    UWORD mode_ = ODBC_USER_DSN;
};

} // namespace setup
