#include "installer.h"

#include "messages.h"

#include "odbc/installer/ascii_key_matching.h"

#include "odbc/ini_file/file_lock.h"
#include "odbc/ini_file/guarded_write.h"
#include "odbc/ini_file/ini_section.h"
#include "odbc/installer/odbc_installer.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <array>
#include <chrono>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace driver_setup {

namespace {

template <typename Function> bool resolve(void *handle, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

// Every function a request needs, found through handle (an object and the libraries it links).
bool resolve_all(void *handle, Installer::Api &api)
{
    if (!handle || !resolve(handle, "SQLGetConfigMode", api.get_config_mode) ||
        !resolve(handle, "SQLSetConfigMode", api.set_config_mode) ||
        !resolve(handle, "SQLValidDSN", api.valid_dsn) ||
        !resolve(handle, "SQLGetPrivateProfileString", api.get_profile_string) ||
        !resolve(handle, "SQLPostInstallerError", api.post_installer_error))
        return false;
    api.ini_reader = odbc_ini::InstallerIniReader::functions_in(handle);
    return true;
}

QByteArray bytes(const std::string &text)
{
    return QByteArray::fromStdString(text);
}

// Later entries of a name take the place of earlier ones, as the installer finds names.
Attributes last_of_each(const Attributes &entries)
{
    return text_rules::last_of_each(entries, text_rules::ascii_folded);
}

// FALSE says that the request did not happen: a file that holds the change and reads back as
// intended is a success, even where its folder could not be flushed.
Outcome outcome_of(const odbc_ini::WriteResult &result)
{
    if (result.file == odbc_ini::WriteResult::File::written)
        return success;
    return failure(ODBC_ERROR_REQUEST_FAILED,
                   lasting_message(messages::prefix + result.message.toStdString(),
                                   messages::odbc_ini_write_failed));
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
    for (const int flags : {RTLD_LAZY | RTLD_NOLOAD, RTLD_NOW | RTLD_NODELETE}) {
        for (const odbc_installer::InstallerLibrary &library :
             odbc_installer::installer_libraries()) {
            if (resolve_all(dlopen(library.file_name.c_str(), flags), api))
                return std::make_unique<Installer>(api);
        }
    }
    return nullptr;
}

Installer::Installer(const Api &api)
    : api_(api), rules_(odbc_installer::rules_of_library_holding(
                     reinterpret_cast<const void *>(api.get_profile_string)))
{
    api_.get_config_mode(&entry_mode_);
}

std::string Installer::profile_file() const
{
    return odbc_installer::odbc_ini_file_written(rules_, mode_ == ODBC_SYSTEM_DSN);
}

std::string Installer::driver_entry(const char *driver) const
{
    if (rules_ != odbc_installer::ProfileRules::iodbc)
        return driver;
    // iODBC writes the driver's file: Driver= of its section in the user's odbcinst.ini, else in
    // the system's, as mode BOTH reads it.
    std::array<char, 4096> buffer{};
    api_.set_config_mode(ODBC_BOTH_DSN);
    const odbc_installer::AsciiKeyMatching ascii;
    api_.get_profile_string(driver, "Driver", "", buffer.data(), int(buffer.size()),
                            "odbcinst.ini");
    return buffer.data();
}

Installer::Stored Installer::stored(const std::string &name) const
{
    if (name.empty())
        return {};
    const auto sections = sections_in_one_parse({name, data_sources_section});
    if (!sections)
        return {exists_by_entry(name), std::nullopt};
    const odbc_ini::EntryValues &section = (*sections)[0];
    const bool listed = !(*sections)[1].value(bytes(name)).value_or(QByteArray()).isEmpty();
    return {!section.empty() || listed, section};
}

Installer::Stored Installer::stored_once_settled(const std::string &name) const
{
    using namespace std::chrono;
    // As long as the writer waits for a file changed in place to settle, and a little more.
    constexpr auto quiet_time = milliseconds(2000);
    constexpr auto longest_wait = milliseconds(5000);
    const QByteArray file = bytes(profile_file());
    QString error;
    // Other writers of this driver are kept out meanwhile; without the lock (a folder this user
    // cannot write), the file is read as it is.
    const odbc_ini::FileLock lock =
        odbc_ini::FileLock::acquire(file, odbc_ini::FileLock::Kind::shared,
                                    odbc_ini::LockWait{seconds(2), seconds(30), {}}, &error);
    const auto start = steady_clock::now();
    for (;;) {
        Stored found = stored(name);
        if (found.exists)
            return found;
        struct stat status
        {
        };
        if (stat(file.constData(), &status) != 0)
            return found;
        // The file's own time against the file system's clock would need a second file; a
        // change this recent on this machine's clock is as good a sign.
        const auto changed = seconds(status.st_ctim.tv_sec) + nanoseconds(status.st_ctim.tv_nsec);
        const auto now = system_clock::now().time_since_epoch();
        if (now - changed >= quiet_time || steady_clock::now() - start >= longest_wait)
            return found;
        std::this_thread::sleep_for(milliseconds(50));
    }
}

std::optional<std::vector<odbc_ini::EntryValues>>
Installer::sections_in_one_parse(const std::vector<std::string> &sections) const
{
    const odbc_installer::AsciiKeyMatching ascii;
    const QByteArray file = bytes(profile_file());
    std::vector<odbc_ini::EntryValues> result;
    if (rules_ == odbc_installer::ProfileRules::unixodbc) {
        // The reader found beside another installer's functions is not this one's.
        if (!api_.ini_reader)
            return std::nullopt;
        const odbc_ini::InstallerIniReader parsed(*api_.ini_reader, file);
        if (!parsed.opened())
            return std::nullopt;
        for (const std::string &section : sections)
            result.push_back(parsed.section(bytes(section)).value_or(odbc_ini::EntryValues()));
        return result;
    }
    // iODBC offers no reader of its own: the file is read once by its rules, and an installer
    // call a section lists the names it reads there. A name it does not list reads as nothing;
    // one it lists that those rules do not find leaves the reading to the installer's calls.
    QFile opened(QFile::decodeName(file));
    if (!opened.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = opened.readAll();
    // The names take no more room than the file.
    if (text.size() > std::numeric_limits<int>::max() - 2)
        return std::nullopt;
    std::vector<char> names(std::size_t(text.size()) + 2, '\0');
    for (const std::string &section : sections) {
        use_mode();
        std::fill(names.begin(), names.end(), '\0');
        const int length = api_.get_profile_string(section.c_str(), nullptr, "", names.data(),
                                                   int(names.size()), odbc_ini_profile);
        const odbc_ini::EntryValues parsed =
            odbc_ini::section_values(text, bytes(section), odbc_installer::ProfileRules::iodbc)
                .value_or(odbc_ini::EntryValues());
        odbc_ini::EntryValues listed;
        for (const QByteArray &name : QByteArray(names.data(), std::max(length, 0)).split('\0')) {
            if (name.isEmpty())
                continue;
            const std::optional<QByteArray> value = parsed.value(name);
            if (!value)
                return std::nullopt;
            listed.add(name, *value);
        }
        result.push_back(listed);
    }
    return result;
}

Installer::EntryReader Installer::entry_reader(const std::string &section,
                                               const Attributes &entries) const
{
    auto sections = sections_in_one_parse({section});
    if (!sections)
        return reader_by_entry(section, entries);
    return [values = std::move(sections->front())](const std::string &entry) {
        const std::optional<QByteArray> read = values.value(bytes(entry));
        return read ? std::optional<std::string>(read->toStdString()) : std::nullopt;
    };
}

Outcome Installer::store(const std::string &name, const char *driver,
                         const Attributes &entries) const
{
    Attributes written = entries;
    Attributes listed;
    if (driver) {
        const std::string driver_value = driver_entry(driver);
        if (driver_value.empty())
            return failure(ODBC_ERROR_INVALID_NAME, messages::unknown_driver);
        written.insert(written.begin(), {"Driver", driver_value});
        if (rules_ == odbc_installer::ProfileRules::iodbc)
            listed.push_back({name, driver});
    }
    const Attributes section_entries = last_of_each(written);
    const auto edit = [&](const QByteArray &old_text, QString *why) {
        std::optional<QByteArray> text = old_text;
        if (!listed.empty())
            text = odbc_ini::set_entries(*text, data_sources_section, last_of_each(listed), rules_);
        if (text)
            text = driver ? odbc_ini::replace_section(*text, bytes(name), section_entries, rules_)
                          : odbc_ini::set_entries(*text, bytes(name), section_entries, rules_);
        if (!text)
            *why = odbc_ini::unreadable_text_message();
        return text;
    };
    const auto read_back = [&] {
        std::string wrong = mismatch(name, section_entries);
        if (wrong.empty())
            wrong = mismatch(data_sources_section, listed);
        return QString::fromStdString(wrong);
    };
    return outcome_of(odbc_ini::guarded_write(bytes(profile_file()), edit, read_back));
}

Outcome Installer::remove(const std::string &name) const
{
    const auto edit = [&](const QByteArray &old_text, QString *why) {
        std::optional<QByteArray> text = odbc_ini::remove_section(old_text, bytes(name), rules_);
        // unixODBC's own remover leaves the line; iODBC's takes it.
        if (text)
            text = odbc_ini::remove_entry(*text, data_sources_section, bytes(name), rules_);
        if (!text)
            *why = odbc_ini::unreadable_text_message();
        return text;
    };
    return outcome_of(odbc_ini::guarded_write(
        bytes(profile_file()), edit, [&] { return QString::fromStdString(left_behind(name)); }));
}

} // namespace driver_setup
