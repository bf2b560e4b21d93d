#include "followed_links.h"

#include <QList>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace odbc_ini {

namespace {

QString describe(const QByteArray &path)
{
    return QString::fromLocal8Bit(path);
}

QByteArray joined(const QByteArray &folder, const QByteArray &name)
{
    if (folder.isEmpty())
        return name;
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

// The kernel asks this only of sticky folders that everyone may write to. A folder that a group
// may write to is open to as many users, and one without the sticky bit lets them put a link in
// place of any entry, the file itself among them: the same rule holds there.
bool may_follow(const struct stat &link, const struct stat &folder)
{
    if ((folder.st_mode & (S_IWGRP | S_IWOTH)) == 0)
        return true;
    return link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

} // namespace

QByteArray resolve_links(const QByteArray &path, QString *error, bool *refused)
{
    error->clear();
    if (refused)
        *refused = false;
    // The names still to look at, the next one last, and the path so far, which holds no link.
    QList<QByteArray> left = path.split('/');
    std::reverse(left.begin(), left.end());
    QByteArray walked = path.startsWith('/') ? "/" : "";
    int links = 0;
    while (!left.isEmpty()) {
        const QByteArray name = left.takeLast();
        if (name.isEmpty())
            continue;
        const QByteArray next = joined(walked, name);
        struct stat status;
        if (::lstat(next.constData(), &status) != 0) {
            if (errno != ENOENT) {
                *error = QStringLiteral("cannot look at %1: %2")
                             .arg(describe(next), QString::fromLocal8Bit(std::strerror(errno)));
                return {};
            }
            // What does not exist yet holds no link.
            QByteArray rest = next;
            while (!left.isEmpty()) {
                const QByteArray more = left.takeLast();
                if (!more.isEmpty())
                    rest = joined(rest, more);
            }
            return rest;
        }
        if (!S_ISLNK(status.st_mode)) {
            walked = next;
            continue;
        }
        // As many links as the kernel follows in one lookup.
        if (++links > 40) {
            *error = QStringLiteral("%1: too many levels of symbolic links").arg(describe(path));
            return {};
        }
        const QByteArray folder = walked.isEmpty() ? QByteArray(".") : walked;
        struct stat folder_status;
        if (::stat(folder.constData(), &folder_status) != 0) {
            *error = QStringLiteral("cannot look at %1: %2")
                         .arg(describe(folder), QString::fromLocal8Bit(std::strerror(errno)));
            return {};
        }
        if (!may_follow(status, folder_status)) {
            *error = QStringLiteral("%1 is a symbolic link that another user (uid %2) made in %3, "
                                    "a folder others may write to; it is not followed")
                         .arg(describe(next))
                         .arg(status.st_uid)
                         .arg(describe(folder));
            if (refused)
                *refused = true;
            return {};
        }
        QByteArray target(qsizetype(status.st_size > 0 ? status.st_size : 4096) + 1, '\0');
        const ssize_t length = ::readlink(next.constData(), target.data(), size_t(target.size()));
        if (length <= 0 || length >= target.size()) {
            *error = QStringLiteral("cannot read the link %1").arg(describe(next));
            return {};
        }
        target.truncate(length);
        QList<QByteArray> names = target.split('/');
        std::reverse(names.begin(), names.end());
        left.append(names);
        if (target.startsWith('/'))
            walked = "/";
    }
    return walked.isEmpty() ? path : walked;
}

} // namespace odbc_ini
