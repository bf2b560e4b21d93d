/*
 * Keeps ODBC data sources in the registry, each as a key under ODBC.INI whose string values are
 * its entries. Names and values arrive as UTF-8, are widened for the registry calls and come back
 * as UTF-8, with RegistryKey holding the open key for the length of one function. A data source is
 * made afresh by replace_data_source and then set_entries; in the other order the deletion would
 * take the new entries with it. The writers and read_value work in the one hive their caller
 * names, while profile_string picks its hives from the installer's config mode.
 */
#include "registry_odbc_ini_win.h"

#include "border_text/wide_text_win.h"

#include <odbcinst.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace registry_odbc_ini {

namespace {

constexpr wchar_t odbc_ini_key[] = L"Software\\ODBC\\ODBC.INI";
constexpr wchar_t odbcinst_ini_key[] = L"Software\\ODBC\\ODBCINST.INI";
// The section that lists the data sources by name, with each one's driver.
constexpr char data_sources_section[] = "ODBC Data Sources";

// Every text here came in as UTF-8 through wide_text, so that none fails; one that did would be
// no name the registry holds.
std::wstring wide(const std::string &text)
{
    return wide_text::from_utf8(text).value_or(std::wstring());
}

// What two keys the registry holds as one share: the registry matches value names by case alone,
// so "Straße" and "Strasse", or a composed and a combining "Ä", stay two values. Upper case
// keeps the length in UTF-16 units.
std::string folded_key(const std::string &key)
{
    std::wstring text = wide(key);
    // LCMapStringW rejects a length of zero, so empty text skips it. Mapping in place is allowed
    // for a plain upper-case conversion.
    if (!text.empty())
        LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, text.data(), int(text.size()), text.data(),
                     int(text.size()));
    return wide_text::to_utf8(text).value_or(key);
}

// Owns one open registry key and closes it at the end of its scope. Copying is deleted because two
// owners would close the same handle twice. Opening may fail, so callers test the object before
// using it.
class RegistryKey
{
public:
    RegistryKey(HKEY root, const std::wstring &path, REGSAM access, bool create)
    {
        // Creating opens a key that exists already and makes missing parents on the way; without
        // create, a missing key is a failure.
        const LONG status = create ? RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, access,
                                                     nullptr, &key_, nullptr)
                                   : RegOpenKeyExW(root, path.c_str(), 0, access, &key_);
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
        const std::optional<std::wstring> wide_name = wide_text::from_utf8(name);
        const std::optional<std::wstring> wide_value = wide_text::from_utf8(value);
        if (!wide_name || !wide_value)
            return false;
        // The size is in bytes and includes the ending NUL: "5432" is stored as (4 + 1) * 2 = 10
        // bytes.
        return RegSetValueExW(key_, wide_name->c_str(), 0, REG_SZ,
                              reinterpret_cast<const BYTE *>(wide_value->c_str()),
                              DWORD((wide_value->size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    }

    // The value's text, or nothing when it is absent, no text, or not whole characters.
    std::optional<std::string> get_text(const std::wstring &name) const
    {
        // The first query passes no buffer and learns only the type and the size in bytes. Should
        // the value grow before the second query, that one fails and the result is nothing.
        DWORD type = 0, size = 0;
        if (RegQueryValueExW(key_, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
            (type != REG_SZ && type != REG_EXPAND_SZ))
            return std::nullopt;
        // Stored text need not end in a NUL, so there is room for one more unit: an unterminated
        // "5432" has size 8 and gets 8 / 2 + 1 = 5 units, the last staying zero.
        std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
        if (RegQueryValueExW(key_, name.c_str(), nullptr, &type,
                             reinterpret_cast<BYTE *>(text.data()), &size) != ERROR_SUCCESS)
            return std::nullopt;
        // Cuts at the first NUL, which drops the stored terminator and the spare unit.
        // REG_EXPAND_SZ text keeps its variables unexpanded.
        text.resize(std::wcslen(text.c_str()));
        return wide_text::to_utf8(text);
    }

    std::vector<std::string> value_names() const
    {
        std::vector<std::string> names;
        // A value name has at most 16383 characters, so this holds the longest with its NUL.
        std::vector<wchar_t> name(16384);
        for (DWORD index = 0;; ++index) {
            // RegEnumValueW takes the capacity here and overwrites it with the name's length, so
            // it is set again each round; otherwise a short name would leave too little room for
            // the next.
            DWORD length = DWORD(name.size());
            if (RegEnumValueW(key_, index, name.data(), &length, nullptr, nullptr, nullptr,
                              nullptr) != ERROR_SUCCESS)
                break;
            if (std::optional<std::string> text =
                    wide_text::to_utf8(std::wstring_view(name.data(), length)))
                names.push_back(std::move(*text));
        }
        return names;
    }

private:
    HKEY key_ = nullptr;
};

HKEY hive(bool system)
{
    return system ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

std::wstring data_source_key(const std::string &name)
{
    return std::wstring(odbc_ini_key) + L"\\" + wide(name);
}

std::wstring data_sources_key()
{
    // The list is a key beside those of the data sources, so the same path builder serves both.
    return data_source_key(data_sources_section);
}

// Copies text into a profile buffer as the installer does: cut to fit, between characters,
// always ended; the length copied.
int copy_out(const std::string &text, char *buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    std::size_t length = std::min(text.size(), std::size_t(size - 1));
    if (length < text.size()) {
        // text[length] is the first byte left out; while it continues a character, the cut moves
        // back to that character's start. "Aé" is 41 C3 A9: with size 3 the length begins at 2, A9
        // moves it to 1, C3 stops it, and "A" is copied.
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xc0) == 0x80)
            --length;
    }
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return int(length);
}

} // namespace

std::string odbc_ini_name(bool system)
{
    return std::string(system ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER") +
           "\\Software\\ODBC\\ODBC.INI";
}

Attributes last_of_each(const Attributes &entries)
{
    // Port and PORT both fold to PORT and so count as one name.
    return text_rules::last_of_each(entries, folded_key);
}

std::string driver_file(const std::string &driver)
{
    const RegistryKey key(HKEY_LOCAL_MACHINE, std::wstring(odbcinst_ini_key) + L"\\" + wide(driver),
                          KEY_QUERY_VALUE, false);
    // A missing section, a missing Driver value and one that is no text all give an empty string.
    return key ? key.get_text(L"Driver").value_or(std::string()) : std::string();
}

std::string replace_data_source(bool system, const std::string &name, const std::string &driver)
{
    // Deletes the key with its values and subkeys; ERROR_FILE_NOT_FOUND only means that the data
    // source is new.
    const LONG status = RegDeleteTreeW(hive(system), data_source_key(name).c_str());
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
        return "cannot replace " + odbc_ini_name(system) + "\\" + name;
    const RegistryKey sources(hive(system), data_sources_key(), KEY_SET_VALUE, true);
    if (!sources || !sources.set(name, driver))
        return "cannot list " + name + " in " + odbc_ini_name(system) + "\\" + data_sources_section;
    return {};
}

std::string set_entries(bool system, const std::string &name, const Attributes &entries)
{
    // The key is created even when entries is empty.
    const RegistryKey key(hive(system), data_source_key(name), KEY_SET_VALUE, true);
    if (!key)
        return "cannot write to " + odbc_ini_name(system) + "\\" + name;
    // Stops at the first entry that fails; those before it stay written.
    for (const text_rules::Attribute &entry : entries) {
        if (!key.set(entry.key, entry.value))
            return "cannot write " + entry.key + " to " + odbc_ini_name(system) + "\\" + name;
    }
    return {};
}

std::string remove_data_source(bool system, const std::string &name)
{
    const LONG status = RegDeleteTreeW(hive(system), data_source_key(name).c_str());
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
        return "cannot delete " + odbc_ini_name(system) + "\\" + name;
    // Opened without create, so a removal does not leave an empty list where there was none.
    if (const RegistryKey sources(hive(system), data_sources_key(), KEY_SET_VALUE, false); sources)
        RegDeleteValueW(sources.get(), wide(name).c_str());
    return {};
}

std::optional<std::string> read_value(bool system, const std::string &name, const std::string &key)
{
    const RegistryKey section(hive(system), data_source_key(name), KEY_QUERY_VALUE, false);
    return section ? section.get_text(wide(key)) : std::nullopt;
}

// Its signature is that of imports::GetPrivateProfileString, so it can be given to OdbcInstaller
// as the read function.
int WINAPI profile_string(LPCSTR section, LPCSTR entry, LPCSTR default_value, LPSTR buffer,
                          int size, LPCSTR file)
{
    if (!section || !buffer || size <= 0)
        return 0;
    // BOTH stands if SQLGetConfigMode leaves the variable unset.
    UWORD mode = ODBC_BOTH_DSN;
    SQLGetConfigMode(&mode);
    // A null file, or any name but ODBCINST.INI, reads ODBC.INI.
    const bool drivers = file && CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, file, -1,
                                                "ODBCINST.INI", -1) == CSTR_EQUAL;
    std::vector<HKEY> hives;
    if (drivers || mode == ODBC_SYSTEM_DSN)
        hives = {HKEY_LOCAL_MACHINE};
    else if (mode == ODBC_USER_DSN)
        hives = {HKEY_CURRENT_USER};
    else
        hives = {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE};
    const std::wstring path =
        std::wstring(drivers ? odbcinst_ini_key : odbc_ini_key) + L"\\" + wide(section);
    for (HKEY root : hives) {
        const RegistryKey key(root, path, KEY_QUERY_VALUE, false);
        if (!key)
            continue;
        if (!entry) {
            // The entry names, each ended by a NUL, the list by another.
            std::string list;
            for (const std::string &name : key.value_names())
                list += name + '\0';
            // The check counts the closing NUL: UID and PWD make a list of 8 bytes, which fits
            // whole from size 9 on, and 8 is returned.
            if (list.size() + 1 > std::size_t(size))
                list.resize(std::size_t(size) - 1);
            std::memcpy(buffer, list.data(), list.size());
            buffer[list.size()] = '\0';
            return int(list.size());
        }
        if (const std::optional<std::string> value = key.get_text(wide(entry)))
            return copy_out(*value, buffer, size);
        // The first hive that has the section answers alone: a user's data source hides the
        // machine's of the same name entirely, even for entries it lacks.
        break;
    }
    // Reached when no hive has the section, or the entry is absent or no text. The default is cut
    // to the buffer like a value, and a null one counts as empty.
    return copy_out(default_value ? default_value : "", buffer, size);
}

} // namespace registry_odbc_ini
