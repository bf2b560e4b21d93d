// The ODBC installer library that called ConfigDSN (unixODBC's libodbcinst or iODBC's
// libiodbcinst), used for every read and write of the request, in the request's config mode. On
// Windows odbccp32.dll and the registry, through their wide functions, with names and values in
// UTF-8 (wide_text_win.h).
#pragma once

#include "attributes.h"
#include "odbc/ini_file/ini_section.h"
#include "odbc/installer/odbc_ini_files.h"
#include "outcome.h"

#if !defined(_WIN32)
#include "odbc/ini_file/installer_ini_reader.h"
#endif

#include <odbcinst.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace driver_setup {

// The profile that holds the data sources, and its section that lists them (iODBC's files and
// Windows' registry; unixODBC writes no such line, but reads one).
inline constexpr char odbc_ini_profile[] = "ODBC.INI";
inline constexpr char data_sources_section[] = "ODBC Data Sources";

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

    bool valid_name(const std::string &name) const;

    // A data source as this installer reads it at one moment.
    struct Stored
    {
        // The section has an entry, or [ODBC Data Sources] lists the name.
        bool exists = false;
        // The section's entries, where one parse of the file read them; else each entry is
        // asked of the installer when it is read.
        std::optional<odbc_ini::EntryValues> entries;
    };
    // In one parse of the file where the installer allows it (a request is otherwise one parse
    // an entry: each SQLGetPrivateProfileString call parses the whole file again).
    Stored stored(const std::string &name) const;
    // The same, read as the writer reads the file: under its lock, and where the name is not
    // found in a file changed moments ago (another program may be rewriting it in place), again
    // once the file has gone unchanged for a while, waiting a few seconds at most.
    Stored stored_once_settled(const std::string &name) const;
    bool exists(const std::string &name) const { return stored(name).exists; }
    // One entry of the data source's section, whole (read_odbc_ini's reading; on Windows the
    // registry's, through its wide functions): from what stored read where it read the entries;
    // default_value when absent.
    std::string read(const Stored &data_source, const std::string &name, const char *entry,
                     const char *default_value) const;

    // The file that this installer reads and writes in the request's mode.
    std::string profile_file() const;
    // Whose rules this installer reads its files by.
    odbc_installer::ProfileRules profile_rules() const { return rules_; }

    // Stores a request's entries in one change of that file, read back through this installer.
    // With a driver (Add) the section is written afresh, Driver= first in the installer's own
    // form, and iODBC's [ODBC Data Sources] line names the driver; without one (Configure) the
    // entries are set in the section and its others stay. Of two entries of a name the later
    // counts. On failure the file is as it was and the message names it.
    Outcome store(const std::string &name, const char *driver, const Attributes &entries) const;
    // Deletes the section and the name's line in [ODBC Data Sources], the same way.
    Outcome remove(const std::string &name) const;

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
        decltype(&::SQLPostInstallerError) post_installer_error = nullptr;
#if !defined(_WIN32)
        // unixODBC's ini reader, where the library exports it.
        std::optional<odbc_ini::InstallerIniReader::Functions> ini_reader;
#endif
    };

    explicit Installer(const Api &api);

private:
    // exists' answer, an installer call at a time.
    bool exists_by_entry(const std::string &name) const;
    // One entry as the installer reads it, one call.
    std::string read_by_entry(const std::string &name, const char *entry,
                              const char *default_value) const;
    // iODBC resets the mode to BOTH after each write, so it is set again before every call.
    void use_mode() const;
    // The Driver= value this installer writes for a driver name; empty when it knows none.
    std::string driver_entry(const char *driver) const;
    // What this installer reads of the entry, or absent when it has none.
    std::string read_entry(const std::string &section, const std::string &entry,
                           const std::string &absent, std::size_t longest) const;
    // What the installer reads of each entry of section, nothing where it has none. entries
    // says which will be asked for.
    using EntryReader = std::function<std::optional<std::string>(const std::string &entry)>;
    // One installer call an entry.
    EntryReader reader_by_entry(const std::string &section, const Attributes &entries) const;
#if !defined(_WIN32)
    // The sections as the installer reads them, in one parse of the file; nothing where that
    // cannot be read.
    std::optional<std::vector<odbc_ini::EntryValues>>
    sections_in_one_parse(const std::vector<std::string> &sections) const;
#endif
    // Reads from sections_in_one_parse, else reader_by_entry (Windows: the registry, one value a
    // call).
    EntryReader entry_reader(const std::string &section, const Attributes &entries) const;
    // Empty when every entry reads back as given; else what was read instead.
    std::string mismatch(const std::string &section, const Attributes &entries) const;
    // Empty when neither the section nor the name's line can be read any more.
    std::string left_behind(const std::string &name) const;

    Api api_;
    odbc_installer::ProfileRules rules_;
    UWORD entry_mode_ = ODBC_BOTH_DSN;
    UWORD mode_ = ODBC_USER_DSN;
};

} // namespace driver_setup
