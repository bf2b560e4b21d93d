#include "installer.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

namespace setup {

namespace {

constexpr char message_prefix[] = "Quillbay ZET setup: ";
constexpr char write_failed[] =
    "Quillbay ZET setup: cannot store the settings in the registry's ODBC.INI";
constexpr char remove_failed[] =
    "Quillbay ZET setup: cannot remove the data source from the registry's ODBC.INI";
constexpr char odbc_ini_key[] = "Software\\ODBC\\ODBC.INI";
constexpr char odbcinst_ini_key[] = "Software\\ODBC\\ODBCINST.INI";

bool same_key(const std::string &a, const std::string &b)
{
    return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.data(), int(a.size()), b.data(),
                          int(b.size())) == CSTR_EQUAL;
}

// Later entries of a name take the place of earlier ones, as the registry keeps one value of a
// name (without regard to case).
Attributes last_of_each(const Attributes &entries)
{
    Attributes result;
    for (const Attribute &entry : entries) {
        bool replaced = false;
        for (Attribute &kept : result) {
            if (same_key(kept.key, entry.key)) {
                kept.value = entry.value;
                replaced = true;
            }
        }
        if (!replaced)
            result.push_back(entry);
    }
    return result;
}

class RegistryKey
{
public:
    RegistryKey(HKEY root, const std::string &path, REGSAM access, bool create)
    {
        const LONG status = create ? RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, access,
                                                     nullptr, &key_, nullptr)
                                   : RegOpenKeyExA(root, path.c_str(), 0, access, &key_);
        if (status != ERROR_SUCCESS)
            key_ = nullptr;
    }
    ~RegistryKey()
    {
        if (key_)
            RegCloseKey(key_);
    }
    RegistryKey(const RegistryKey &) = delete;
    RegistryKey &operator=(const RegistryKey &) = delete;

    explicit operator bool() const { return key_ != nullptr; }
    HKEY get() const { return key_; }

    bool set(const std::string &name, const std::string &value) const
    {
        return RegSetValueExA(key_, name.c_str(), 0, REG_SZ,
                              reinterpret_cast<const BYTE *>(value.c_str()),
                              DWORD(value.size() + 1)) == ERROR_SUCCESS;
    }

    // The value's text, or nothing when it is absent or no text.
    std::optional<std::string> get_text(const char *name) const
    {
        DWORD type = 0, size = 0;
        if (RegQueryValueExA(key_, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
            (type != REG_SZ && type != REG_EXPAND_SZ))
            return std::nullopt;
        std::string text(size + 1, '\0');
        if (RegQueryValueExA(key_, name, nullptr, &type, reinterpret_cast<BYTE *>(text.data()),
                             &size) != ERROR_SUCCESS)
            return std::nullopt;
        text.resize(std::strlen(text.c_str()));
        return text;
    }

    std::vector<std::string> value_names() const
    {
        std::vector<std::string> names;
        std::vector<char> name(16384);
        for (DWORD index = 0;; ++index) {
            DWORD length = DWORD(name.size());
            if (RegEnumValueA(key_, index, name.data(), &length, nullptr, nullptr, nullptr,
                              nullptr) != ERROR_SUCCESS)
                break;
            names.emplace_back(name.data(), length);
        }
        return names;
    }

private:
    HKEY key_ = nullptr;
};

HKEY hive_of(UWORD mode)
{
    return mode == ODBC_SYSTEM_DSN ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

// Copies text into a profile buffer as the installer does: cut to fit, always ended; the
// length copied.
int copy_out(const std::string &text, char *buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    const int length = std::min(int(text.size()), size - 1);
    std::memcpy(buffer, text.data(), std::size_t(length));
    buffer[length] = '\0';
    return length;
}

// SQLGetPrivateProfileString's documented reading of the registry, in the installer's config
// mode: ODBC.INI of the machine (system) or of the user, the user's first in mode BOTH, and
// ODBCINST.INI always the machine's. Wine 8's odbccp32.dll reads the user's keys in every mode
// and none of ODBCINST.INI, so a system data source could never be read back through it.
int WINAPI registry_profile_string(LPCSTR section, LPCSTR entry, LPCSTR default_value, LPSTR buffer,
                                   int size, LPCSTR file)
{
    if (!section || !buffer || size <= 0)
        return 0;
    UWORD mode = ODBC_BOTH_DSN;
    SQLGetConfigMode(&mode);
    const bool drivers = file && CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, file, -1,
                                                "ODBCINST.INI", -1) == CSTR_EQUAL;
    std::vector<HKEY> hives;
    if (drivers || mode == ODBC_SYSTEM_DSN)
        hives = {HKEY_LOCAL_MACHINE};
    else if (mode == ODBC_USER_DSN)
        hives = {HKEY_CURRENT_USER};
    else
        hives = {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE};
    const std::string path =
        std::string(drivers ? odbcinst_ini_key : odbc_ini_key) + "\\" + section;
    for (HKEY hive : hives) {
        const RegistryKey key(hive, path, KEY_QUERY_VALUE, false);
        if (!key)
            continue;
        if (!entry) {
            // The entry names, each ended by a NUL, the list by another.
            std::string list;
            for (const std::string &name : key.value_names())
                list += name + '\0';
            if (list.size() + 1 > std::size_t(size))
                list.resize(std::size_t(size) - 1);
            std::memcpy(buffer, list.data(), list.size());
            buffer[list.size()] = '\0';
            return int(list.size());
        }
        if (const std::optional<std::string> value = key.get_text(entry))
            return copy_out(*value, buffer, size);
        break;
    }
    return copy_out(default_value ? default_value : "", buffer, size);
}

} // namespace

// odbccp32.dll is the one installer on Windows, linked directly; ODBC.INI is read from the
// registry as it documents.
std::unique_ptr<Installer> Installer::calling(void *)
{
    const Api api{&::SQLGetConfigMode, &::SQLSetConfigMode, &::SQLValidDSN,
                  &registry_profile_string, &::SQLPostInstallerError};
    return std::make_unique<Installer>(api);
}

Installer::Installer(const Api &api) : api_(api), rules_(platform::ProfileRules::registry)
{
    api_.get_config_mode(&entry_mode_);
}

bool Installer::profile_files_usable() const
{
    return true;
}

std::string Installer::profile_file() const
{
    return std::string(mode_ == ODBC_SYSTEM_DSN ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER") +
           "\\Software\\ODBC\\ODBC.INI";
}

std::string Installer::driver_entry(const char *driver) const
{
    // The driver's file, as Driver= of its ODBCINST.INI section names it.
    const RegistryKey key(HKEY_LOCAL_MACHINE, std::string(odbcinst_ini_key) + "\\" + driver,
                          KEY_QUERY_VALUE, false);
    return key ? key.get_text("Driver").value_or(std::string()) : std::string();
}

// The keys are written directly, where odbccp32.dll documents them: Wine 8's odbccp32.dll writes
// entries into the user's keys in every mode, and lists and removes data sources in the
// machine's, so that neither a system data source nor the removal of a user's would hold.
Outcome Installer::store(const std::string &name, const char *driver,
                         const Attributes &entries) const
{
    const HKEY hive = hive_of(mode_);
    const std::string section = std::string(odbc_ini_key) + "\\" + name;
    const auto failed = [&](const std::string &what) {
        return failure(ODBC_ERROR_REQUEST_FAILED,
                       lasting_message(message_prefix + what, write_failed));
    };
    Attributes written = entries;
    if (driver) {
        // Added afresh: the section's old entries go, and the name is listed under the driver.
        const LONG status = RegDeleteTreeA(hive, section.c_str());
        if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
            return failed("cannot replace " + profile_file() + "\\" + name);
        const RegistryKey sources(hive, std::string(odbc_ini_key) + "\\" + data_sources_section,
                                  KEY_SET_VALUE, true);
        if (!sources || !sources.set(name, driver))
            return failed("cannot list " + name + " in " + profile_file() + "\\" +
                          data_sources_section);
        written.insert(written.begin(), {"Driver", driver_entry(driver)});
    }
    const Attributes expected = last_of_each(written);
    {
        const RegistryKey key(hive, section, KEY_SET_VALUE, true);
        if (!key)
            return failed("cannot write to " + profile_file() + "\\" + name);
        for (const Attribute &entry : expected) {
            if (!key.set(entry.key, entry.value))
                return failed("cannot write " + entry.key + " to " + profile_file() + "\\" + name);
        }
    }
    const std::string wrong = mismatch(name, expected);
    if (!wrong.empty())
        return failed(wrong + " in " + profile_file());
    return success;
}

Outcome Installer::remove(const std::string &name) const
{
    const HKEY hive = hive_of(mode_);
    const LONG status = RegDeleteTreeA(hive, (std::string(odbc_ini_key) + "\\" + name).c_str());
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
        return failure(ODBC_ERROR_REQUEST_FAILED, remove_failed);
    if (const RegistryKey sources(hive, std::string(odbc_ini_key) + "\\" + data_sources_section,
                                  KEY_SET_VALUE, false);
        sources)
        RegDeleteValueA(sources.get(), name.c_str());
    const std::string left = left_behind(name);
    if (!left.empty())
        return failure(
            ODBC_ERROR_REQUEST_FAILED,
            lasting_message(message_prefix + left + " in " + profile_file(), remove_failed));
    return success;
}

} // namespace setup
