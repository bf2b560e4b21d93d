#include "odbc_installer.h"

#include "ascii_key_matching.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <utility>
#include <vector>

namespace odbc_installer {

namespace {

// The candidate that this process loaded for itself, which it keeps until exit; empty if none.
std::string &loaded_here()
{
    static std::string file_name;
    return file_name;
}

// Beyond any line the installers write or read back (unixODBC cuts lines at 999 bytes).
constexpr std::size_t longest_profile_value = 64 * 1024;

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

OdbcInstaller OdbcInstaller::system()
{
    OdbcInstaller installer;
    installer.deferred_ = installer_libraries();
    return installer;
}

OdbcInstaller::OdbcInstaller(const std::vector<InstallerLibrary> &candidates)
{
    choose(candidates);
}

void OdbcInstaller::choose_if_deferred() const
{
    if (deferred_.empty())
        return;
    const std::vector<InstallerLibrary> candidates = std::move(deferred_);
    deferred_.clear();
    choose(candidates);
}

bool OdbcInstaller::available() const
{
    choose_if_deferred();
    return read_ != nullptr;
}

void OdbcInstaller::choose(const std::vector<InstallerLibrary> &candidates) const
{
    // The host's own installer: one that is loaded, and not because this process loaded it.
    for (const auto &candidate : candidates)
        if (candidate.file_name != loaded_here() &&
            use(os::LibraryReference::already_loaded(candidate.file_name.c_str()), candidate.rules))
            return;
    // None: the one loaded here before, else the first that loads.
    for (const auto &candidate : candidates)
        if (candidate.file_name == loaded_here() &&
            use(os::LibraryReference::load_for_process(candidate.file_name.c_str()),
                candidate.rules))
            return;
    for (const auto &candidate : candidates) {
        if (use(os::LibraryReference::load_for_process(candidate.file_name.c_str()),
                candidate.rules)) {
            loaded_here() = candidate.file_name;
            return;
        }
    }
}

bool OdbcInstaller::use(os::LibraryReference library, ProfileRules rules) const
{
    const auto read = reinterpret_cast<imports::GetPrivateProfileString>(
        library.symbol(imports::get_private_profile_string_symbol));
    if (!read)
        return false;
    library_ = std::move(library);
    read_ = read;
    rules_ = rules;
    return true;
}

std::string fresh_profile_default()
{
    static std::atomic<unsigned> serial{0};
    return "\x01 absent " + std::to_string(++serial);
}

std::string OdbcInstaller::read_odbc_ini(const char *section, const char *entry,
                                         const char *default_value) const
{
    // No section has an empty name: unixODBC would answer from the file's first section instead.
    if (!*section)
        return default_value;
    choose_if_deferred();
    if (!read_ || !odbc_ini_files_worth_reading(rules_))
        return default_value;
    // Room for any value, so that one the user leaves alone goes back whole. unixODBC keeps what
    // it read for a while by section, entry and default, cut to the buffer it was read into
    // then, so a default of this read's own tells absence and keeps an earlier, shorter read out.
    // iODBC keeps nothing, and looks in the system's file only for a read whose default is empty
    // or that of the caller.
    const std::string absent =
        rules_ == ProfileRules::unixodbc ? fresh_profile_default() : std::string(default_value);
    std::vector<char> buffer(longest_profile_value + 1, '\0');
    // An installer that leaves the buffer alone then reads as one that found nothing.
    std::copy(absent.begin(), absent.end(), buffer.begin());
    const AsciiKeyMatching ascii;
    read_(section, entry, absent.c_str(), buffer.data(), int(buffer.size()), "ODBC.INI");
    buffer.back() = '\0';
    std::string value = buffer.data();
    if (value == absent)
        return default_value;
    if (value.size() == buffer.size() - 1)
        drop_split_utf8_sequence(value);
    return value;
}

} // namespace odbc_installer
