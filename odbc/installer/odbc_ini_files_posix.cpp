#include "odbc_ini_files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace odbc_installer {

namespace {

std::optional<std::string> environment(const char *name)
{
    if (const char *value = std::getenv(name))
        return std::string(value);
    return std::nullopt;
}

bool readable(const std::string &path)
{
    return access(path.c_str(), R_OK) == 0;
}

// The home directory of the user's password entry, or empty.
std::string password_home()
{
    passwd entry{};
    passwd *found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir)
        return {};
    return found->pw_dir;
}

// unixODBC takes $ODBCINI when it is set and not empty, else .odbc.ini in the password entry's
// home (not $HOME), else /home/.odbc.ini; and odbc.ini in $ODBCSYSINI when it is set, else in
// /etc (Debian's build). It opens both in every read, creating either one when it is missing.
std::vector<std::string> unixodbc_files()
{
    std::string user = environment("ODBCINI").value_or("");
    if (user.empty()) {
        const std::string home = password_home();
        user = (home.empty() ? std::string("/home") : home) + "/.odbc.ini";
    }
    return {user, environment("ODBCSYSINI").value_or("/etc") + "/odbc.ini"};
}

// iODBC takes the first readable of $ODBCINI and .odbc.ini in $HOME (else the password entry's
// home) as the user's file, and $SYSODBCINI when readable, else /etc/odbc.ini, as the system's.
std::vector<std::string> iodbc_files()
{
    std::vector<std::string> files;
    const auto user = environment("ODBCINI");
    if (user && readable(*user)) {
        files.push_back(*user);
    } else {
        const auto home_variable = environment("HOME");
        const std::string home = home_variable ? *home_variable : password_home();
        if (!home.empty() && readable(home + "/.odbc.ini"))
            files.push_back(home + "/.odbc.ini");
    }
    const auto system = environment("SYSODBCINI");
    files.push_back(system && readable(*system) ? *system : "/etc/odbc.ini");
    return files;
}

// iODBC writes to a file named by its variable when it can read it or create it.
bool readable_or_creatable(const std::string &path)
{
    if (path.empty())
        return false;
    if (readable(path))
        return true;
    const std::string::size_type slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    return access(path.c_str(), F_OK) != 0 && access(folder.c_str(), W_OK | X_OK) == 0;
}

// Where iODBC writes: $ODBCINI, else .odbc.ini in $HOME (else the password entry's home) for
// the user; $SYSODBCINI, else /etc/odbc.ini for the system.
std::string iodbc_file_written(bool system)
{
    const auto named = environment(system ? "SYSODBCINI" : "ODBCINI");
    if (named && readable_or_creatable(*named))
        return *named;
    if (system)
        return "/etc/odbc.ini";
    const auto home_variable = environment("HOME");
    const std::string home = home_variable ? *home_variable : password_home();
    return home.empty() ? std::string() : home + "/.odbc.ini";
}

bool regular_or_absent(const std::string &path)
{
    struct stat status;
    return stat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode);
}

// The offset of the first NUL byte of a regular file, or -1 (none, or it cannot be read, which
// the installer then meets itself). Opened without blocking: it may have become a FIFO since.
long long first_nul_byte(const std::string &path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat status;
    long long found = -1;
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        std::array<char, 65536> buffer;
        long long offset = 0;
        for (ssize_t got; found < 0 && (got = read(fd, buffer.data(), buffer.size())) > 0;
             offset += got) {
            if (const void *nul = std::memchr(buffer.data(), '\0', std::size_t(got)))
                found = offset + (static_cast<const char *>(nul) - buffer.data());
        }
    }
    close(fd);
    return found;
}

} // namespace

std::vector<std::string> odbc_ini_files(ProfileRules rules)
{
    switch (rules) {
    case ProfileRules::unixodbc:
        return unixodbc_files();
    case ProfileRules::iodbc:
        return iodbc_files();
    case ProfileRules::registry:
        break;
    }
    return {};
}

std::string odbc_ini_file_written(ProfileRules rules, bool system)
{
    switch (rules) {
    case ProfileRules::unixodbc:
        return unixodbc_files()[system ? 1 : 0];
    case ProfileRules::iodbc:
        return iodbc_file_written(system);
    case ProfileRules::registry:
        break;
    }
    return {};
}

namespace {

std::string fault_of(const std::vector<std::string> &files, ProfileRules rules)
{
    for (const std::string &file : files) {
        if (!regular_or_absent(file))
            return file + " is not a regular file (a FIFO, a device or a directory)";
        if (rules == ProfileRules::iodbc) {
            const long long nul = first_nul_byte(file);
            if (nul >= 0)
                return file + " holds a NUL byte at offset " + std::to_string(nul) +
                       ", which iODBC's reader cannot read past";
        }
    }
    return {};
}

} // namespace

std::string odbc_ini_files_fault(ProfileRules rules)
{
    return fault_of(odbc_ini_files(rules), rules);
}

bool odbc_ini_files_worth_reading(ProfileRules rules)
{
    const std::vector<std::string> files = odbc_ini_files(rules);
    const bool any = std::any_of(files.begin(), files.end(), [](const std::string &file) {
        struct stat status;
        return lstat(file.c_str(), &status) == 0;
    });
    return any && fault_of(files, rules).empty();
}

} // namespace odbc_installer
