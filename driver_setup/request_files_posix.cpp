#include "request_files.h"

#include "odbc/ini_file/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace driver_setup {

std::string why_files_unusable(const Installer &installer)
{
    // A link another user planted is refused before the installer reads through it: unixODBC's
    // reader opens the file to create it, where the link leads.
    std::vector<std::string> files = odbc_installer::odbc_ini_files(installer.profile_rules());
    files.push_back(installer.profile_file());
    for (const std::string &file : files) {
        QString error;
        bool refused = false;
        odbc_ini::resolve_links(QByteArray::fromStdString(file), &error, &refused);
        if (refused)
            return error.toStdString();
    }
    const std::string fault = odbc_installer::odbc_ini_files_fault(installer.profile_rules());
    return fault.empty() ? fault : fault + ", an odbc.ini file the installer would read";
}

// The writer replaces the file by a new one beside it, in its folder, after links, resolved as
// the writer resolves them. Only as honest as access(): the write itself still reports what it
// meets.
std::string replace_error(const Installer &installer)
{
    const std::string file = installer.profile_file();
    if (file.empty())
        return {};
    QString error;
    const std::string target =
        odbc_ini::resolve_links(QByteArray::fromStdString(file), &error).toStdString();
    if (!error.isEmpty())
        return error.toStdString() + "; nothing was asked or written";
    const std::string::size_type slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : target.substr(0, slash);
    const auto writable = [](const std::string &path, int mode) {
        return faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0;
    };
    if (!writable(folder, W_OK | X_OK))
        return "this user cannot write to " + folder + ", where " + target +
               " is replaced; nothing was asked or written";
    if (access(target.c_str(), F_OK) == 0 && !writable(target, W_OK))
        return "this user cannot write to " + target + "; nothing was asked or written";
    return {};
}

} // namespace driver_setup
