/*
 * Asks the calling installer, through api_, what its data source files hold, and posts errors to
 * it. choose_mode settles mode_ from the request and the mode found on entry, so it belongs before
 * the reads, which set that mode themselves; restore_mode puts the entry mode back at the end.
 * mismatch and left_behind check what the installer reads afterwards, and answer with an empty
 * string when there is nothing to report, else with text for a message.
 */
#include "installer.h"

#include "odbc/installer/ascii_key_matching.h"
#include "odbc/installer/odbc_installer.h"

#include <algorithm>
#include <array>
#include <vector>

namespace driver_setup {

namespace {

// Text for a message, cut where it would swamp it: a caller's buffer holds 512 bytes, and iODBC
// gives the error code 0 with a message that does not fit.
std::string shown(const std::string &text)
{
    constexpr std::size_t longest = 60;
    // A text of 61 bytes becomes its first 60 and three dots; one of 60 stays whole.
    return text.size() <= longest ? text : text.substr(0, longest) + "...";
}

std::string quoted(const std::string &text)
{
    return '"' + shown(text) + '"';
}

} // namespace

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

// Called before each profile read here, so that no read depends on the mode an earlier installer
// call left behind.
void Installer::use_mode() const
{
    api_.set_config_mode(mode_);
}

bool Installer::valid_name(const std::string &name) const
{
    return api_.valid_dsn(name.c_str());
}

// Either trace is enough: a section with entries, or a line for the name in the list of data
// sources.
bool Installer::exists_by_entry(const std::string &name) const
{
    const odbc_installer::AsciiKeyMatching ascii;
    if (name.empty())
        return false;
    // A section's entry names, or the name's line: only whether there is any text matters.
    std::array<char, 256> buffer{};
    use_mode();
    if (api_.get_profile_string(name.c_str(), nullptr, "", buffer.data(), int(buffer.size()),
                                odbc_ini_profile) > 0 &&
        buffer[0] != '\0')
        return true;
    use_mode();
    // Text left from the first read must not pass for an answer to the second.
    buffer.fill('\0');
    return api_.get_profile_string(data_sources_section, name.c_str(), "", buffer.data(),
                                   int(buffer.size()), odbc_ini_profile) > 0 &&
           buffer[0] != '\0';
}

// Entries already held in data_source answer without asking the installer; only without them is
// the entry read by name.
std::string Installer::read(const Stored &data_source, const std::string &name, const char *entry,
                            const char *default_value) const
{
    if (!data_source.entries)
        return read_by_entry(name, entry, default_value);
    return data_source.entries->value(entry).value_or(default_value).toStdString();
}

#if !defined(_WIN32)
std::string Installer::read_by_entry(const std::string &name, const char *entry,
                                     const char *default_value) const
{
    use_mode();
    return odbc_installer::OdbcInstaller(api_.get_profile_string, rules_)
        .read_odbc_ini(name.c_str(), entry, default_value);
}
#endif

std::string Installer::read_entry(const std::string &section, const std::string &entry,
                                  const std::string &absent, std::size_t longest) const
{
    // With longest 300 the buffer has 302 bytes, room for 301 and the NUL, so a stored value that
    // runs on past the expected 300 compares unequal instead of being cut to a match.
    const odbc_installer::AsciiKeyMatching ascii;
    // One byte more than the longest value expected, so that a longer one shows.
    std::vector<char> buffer(std::max<std::size_t>({longest, absent.size(), 255}) + 2, '\0');
    use_mode();
    api_.get_profile_string(section.c_str(), entry.c_str(), absent.c_str(), buffer.data(),
                            int(buffer.size()), odbc_ini_profile);
    return buffer.data();
}

Installer::EntryReader Installer::reader_by_entry(const std::string &section,
                                                  const Attributes &entries) const
{
    std::size_t longest = 0;
    for (const Attribute &entry : entries)
        longest = std::max(longest, entry.value.size());
    // The reader holds its own copy of section but only a pointer to this Installer, which must
    // outlive it; entries is needed just for the length.
    return [this, section, longest](const std::string &entry) -> std::optional<std::string> {
        const std::string absent = odbc_installer::fresh_profile_default();
        std::string read = read_entry(section, entry, absent, longest);
        // Getting the default back means the entry is absent, which keeps a missing entry apart
        // from one stored empty.
        if (read == absent)
            return std::nullopt;
        return read;
    };
}

std::string Installer::mismatch(const std::string &section, const Attributes &entries) const
{
    if (entries.empty())
        return {};
    const EntryReader read_back = entry_reader(section, entries);
    for (const Attribute &entry : entries) {
        const std::optional<std::string> read = read_back(entry.key);
        // An absent entry differs from every expected value, an empty one included, and is
        // reported as "nothing"; the first difference ends the check.
        if (read != entry.value)
            return "the installer reads " + shown(entry.key) + " of [" + shown(section) +
                   "] back as " + (read ? quoted(*read) : std::string("nothing")) + ", not " +
                   quoted(entry.value);
    }
    return {};
}

std::string Installer::left_behind(const std::string &name) const
{
    const odbc_installer::AsciiKeyMatching ascii;
    // A list of the section's entry names is never cached.
    std::array<char, 256> buffer{};
    use_mode();
    if (api_.get_profile_string(name.c_str(), nullptr, "", buffer.data(), int(buffer.size()),
                                odbc_ini_profile) > 0 &&
        buffer[0] != '\0')
        return "the installer still reads the section [" + shown(name) + "]";
    const std::string absent = odbc_installer::fresh_profile_default();
    // A longest of 0 is enough: the buffer still holds absent whole, and any other text, cut or
    // not, counts as left over.
    if (read_entry(data_sources_section, name, absent, 0) != absent)
        return "the installer still reads " + shown(name) + " in [" + data_sources_section + "]";
    return {};
}

void Installer::post_error(DWORD code, const char *message) const
{
    // The pointer is passed on without a copy, so the message must live as long as the installer
    // may use it.
    api_.post_installer_error(code, message);
}

} // namespace driver_setup
