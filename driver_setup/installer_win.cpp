#include "installer.h"

#include "messages.h"

#include "border_text/wide_text_win.h"
#include "odbc/registry/registry_odbc_ini_win.h"

#include <windows.h>

#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace driver_setup {

namespace {

// The installer's check of a name, which is UTF-8 here: the ANSI SQLValidDSN would check another
// name where the code page lacks one of its characters.
BOOL WINAPI valid_dsn_wide(LPCSTR name)
{
    const std::optional<std::wstring> wide = wide_text::from_utf8(name ? name : "");
    return wide && SQLValidDSNW(wide->c_str());
}

// A message, UTF-8 here, posted whole. The installer may keep the pointer, as it may the ANSI
// one's: each text is kept for the rest of the process (they are lasting_message's, so few).
SQLRETURN WINAPI post_error_wide(DWORD code, LPCSTR message)
{
    static std::mutex guard;
    static std::set<std::wstring> kept;
    const std::wstring text =
        wide_text::from_utf8(message ? message : "").value_or(messages::unconvertible);
    const std::lock_guard<std::mutex> lock(guard);
    return SQLPostInstallerErrorW(code, kept.insert(text).first->c_str());
}

} // namespace

// odbccp32.dll is the one installer on Windows, linked directly; ODBC.INI is read from the
// registry as it documents, with its wide functions.
std::unique_ptr<Installer> Installer::calling(void *)
{
    const Api api{&::SQLGetConfigMode, &::SQLSetConfigMode, &valid_dsn_wide,
                  &registry_odbc_ini::profile_string, &post_error_wide};
    return std::make_unique<Installer>(api);
}

Installer::Installer(const Api &api) : api_(api), rules_(odbc_installer::ProfileRules::registry)
{
    api_.get_config_mode(&entry_mode_);
}

// Each read is of one registry value: there is no file to parse.
Installer::EntryReader Installer::entry_reader(const std::string &section,
                                               const Attributes &entries) const
{
    return reader_by_entry(section, entries);
}

// Each value is read from the registry as it is asked for.
Installer::Stored Installer::stored(const std::string &name) const
{
    return {exists_by_entry(name), std::nullopt};
}

// The registry changes one value at a time: there is no half-written file to wait for.
Installer::Stored Installer::stored_once_settled(const std::string &name) const
{
    return stored(name);
}

std::string Installer::profile_file() const
{
    return registry_odbc_ini::odbc_ini_name(mode_ == ODBC_SYSTEM_DSN);
}

std::string Installer::driver_entry(const char *driver) const
{
    return registry_odbc_ini::driver_file(driver);
}

// Whole, however long: an untouched OK writes it back as it is.
std::string Installer::read_by_entry(const std::string &name, const char *entry,
                                     const char *default_value) const
{
    if (name.empty())
        return default_value;
    return registry_odbc_ini::read_value(mode_ == ODBC_SYSTEM_DSN, name, entry)
        .value_or(default_value);
}

// The keys are written directly, where odbccp32.dll documents them: Wine's odbccp32.dll writes
// entries into the user's keys in every mode, and lists and removes data sources in the
// machine's, so that neither a system data source nor the removal of a user's would hold.
Outcome Installer::store(const std::string &name, const char *driver,
                         const Attributes &entries) const
{
    const bool system = mode_ == ODBC_SYSTEM_DSN;
    const auto failed = [](const std::string &what) {
        return failure(ODBC_ERROR_REQUEST_FAILED,
                       lasting_message(messages::prefix + what, messages::registry_write_failed));
    };
    Attributes written = entries;
    if (driver) {
        // Added afresh: the section's old entries go, and the name is listed under the driver.
        const std::string error = registry_odbc_ini::replace_data_source(system, name, driver);
        if (!error.empty())
            return failed(error);
        written.insert(written.begin(), {"Driver", driver_entry(driver)});
    }
    const Attributes expected = registry_odbc_ini::last_of_each(written);
    const std::string error = registry_odbc_ini::set_entries(system, name, expected);
    if (!error.empty())
        return failed(error);
    const std::string wrong = mismatch(name, expected);
    if (!wrong.empty())
        return failed(wrong + " in " + profile_file());
    return success;
}

Outcome Installer::remove(const std::string &name) const
{
    const auto failed = [](const std::string &what) {
        return failure(ODBC_ERROR_REQUEST_FAILED,
                       lasting_message(messages::prefix + what, messages::registry_remove_failed));
    };
    const std::string error = registry_odbc_ini::remove_data_source(mode_ == ODBC_SYSTEM_DSN, name);
    if (!error.empty())
        return failed(error);
    const std::string left = left_behind(name);
    if (!left.empty())
        return failed(left + " in " + profile_file());
    return success;
}

} // namespace driver_setup
