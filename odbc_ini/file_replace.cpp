/*
 * Reads a file whole and swaps in new content by writing a neighbour file and renaming it over the
 * old one. The neighbour sits in the same folder because rename cannot cross file systems. Links
 * are to be resolved first, since rename would replace the link itself and not the file it names.
 * Failures are reported as text, with an empty string for success.
 */
#include "file_replace.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString describe(const QByteArray &path)
{
    return QString::fromLocal8Bit(path);
}

QString system_error(int error)
{
    return QString::fromLocal8Bit(strerror(error));
}

// "/etc/odbc.ini" gives "/etc", "/odbc.ini" gives "/" and a bare "odbc.ini" gives ".", so the
// result can always be opened or put before a slash.
QByteArray folder_of(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return ".";
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

QByteArray base_name_of(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// A single write may take only part of the data, so the loop moves on by what was taken, and a
// call interrupted by a signal is repeated. errno is left as it was for the caller's message.
bool write_all(int fd, const QByteArray &content)
{
    const char *data = content.constData();
    qsizetype left = content.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}

// A new file beside path that nobody else uses, created with the mode a new file gets (the
// umask applies); its name in *name.
int create_neighbour(const QByteArray &path, QByteArray *name)
{
    // Shared by all threads, so that simultaneous calls get different numbers; the process id in
    // the name separates programs.
    static std::atomic<unsigned> serial{0};
    // Hidden, as the file itself may not be.
    const QByteArray base = base_name_of(path);
    // For "/etc/odbc.ini" in process 1234 the first name is "/etc/.odbc.ini.dsn-setup-1234-0".
    const QByteArray stem = folder_of(path) + '/' + (base.startsWith('.') ? "" : ".") + base +
                            ".dsn-setup-" + QByteArray::number(qint64(::getpid())) + '-';
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = stem + QByteArray::number(serial++);
        // O_EXCL refuses a name that exists already, even as a dangling link, so nobody's file is
        // opened or cut short; the next number is tried instead.
        const int fd =
            ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Makes the folder's new entries durable; the rename is already visible to everyone, so a
// failure here cannot be undone and only leaves durability to the file system's next flush.
void flush_folder(const QByteArray &path)
{
    const int fd = ::open(folder_of(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

QByteArray resolve_links(const QByteArray &path, QString *error)
{
    error->clear();
    QByteArray current = path;
    // As many links as the kernel follows in one lookup.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat status;
        if (::lstat(current.constData(), &status) != 0) {
            // A missing file ends the walk with a valid answer, so that a file can be created
            // where a link points.
            if (errno == ENOENT)
                return current;
            *error =
                QStringLiteral("cannot look at %1: %2").arg(describe(current), system_error(errno));
            return {};
        }
        if (!S_ISLNK(status.st_mode))
            return current;
        // Some file systems report size 0 for a link, hence the 4096. The extra byte reveals a
        // cut-off target: when readlink fills the whole buffer, the text may be incomplete and is
        // refused.
        QByteArray target(qsizetype(status.st_size > 0 ? status.st_size : 4096) + 1, '\0');
        const ssize_t length =
            ::readlink(current.constData(), target.data(), size_t(target.size()));
        if (length < 0 || length >= target.size()) {
            *error = QStringLiteral("cannot read the link %1").arg(describe(current));
            return {};
        }
        target.truncate(length);
        // A relative target counts from the link's own folder: "/home/u/.odbc.ini" pointing to
        // "conf/odbc.ini" becomes "/home/u/conf/odbc.ini".
        current = target.startsWith('/') ? target : folder_of(current) + '/' + target;
    }
    *error = QStringLiteral("%1: too many levels of symbolic links").arg(describe(path));
    return {};
}

FileContent read_file_content(const QByteArray &path, QString *error)
{
    error->clear();
    FileContent content;
    // O_NONBLOCK keeps open from waiting for a writer when path is a FIFO, which the regular file
    // test then turns away.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        // A missing file is no error: exists stays false and error stays empty.
        if (errno != ENOENT)
            *error = QStringLiteral("cannot read %1: %2").arg(describe(path), system_error(errno));
        return content;
    }
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        *error = QStringLiteral("%1 is not a regular file").arg(describe(path));
        ::close(fd);
        return content;
    }
    content.exists = true;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            *error = QStringLiteral("cannot read %1: %2").arg(describe(path), system_error(errno));
            // The bytes read so far stay in content with exists set, so error has to be checked
            // before the content is used.
            break;
        }
        if (got == 0)
            break;
        content.bytes.append(buffer, got);
    }
    ::close(fd);
    return content;
}

QString replace_file(const QByteArray &path, const QByteArray &content)
{
    struct stat old_status;
    const bool existed = ::stat(path.constData(), &old_status) == 0;
    if (!existed && errno != ENOENT)
        return QStringLiteral("cannot look at %1: %2").arg(describe(path), system_error(errno));
    if (existed && !S_ISREG(old_status.st_mode))
        return QStringLiteral("%1 is not a regular file").arg(describe(path));
    if (existed && old_status.st_nlink > 1)
        return QStringLiteral("%1 has %2 hard links; a new file would part them")
            .arg(describe(path))
            .arg(old_status.st_nlink);

    QByteArray temporary;
    const int fd = create_neighbour(path, &temporary);
    if (fd < 0)
        return QStringLiteral("cannot create a file in %1: %2")
            .arg(describe(folder_of(path)), system_error(errno));
    // Each step runs only while the ones before it succeeded; the first failure is reported,
    // with errno read before anything else can change it.
    QString error;
    // The system call is an argument and so runs before step does. That is why later calls test
    // error.isEmpty() first: after a failure they are skipped, and the false they pass leaves the
    // first message in place.
    auto step = [&](bool succeeded, const char *what, const QByteArray &file) {
        if (succeeded || !error.isEmpty())
            return;
        const int cause = errno;
        error = QStringLiteral("cannot %1 %2: %3")
                    .arg(QLatin1String(what), describe(file), system_error(cause));
    };
    step(write_all(fd, content), "write", temporary);
    if (existed && error.isEmpty()) {
        struct stat new_status
        {
        };
        step(::fstat(fd, &new_status) == 0, "look at", temporary);
        const bool same_owner =
            new_status.st_uid == old_status.st_uid && new_status.st_gid == old_status.st_gid;
        if (error.isEmpty() && !same_owner)
            step(::fchown(fd, old_status.st_uid, old_status.st_gid) == 0,
                 "give the new file the owner and group of", path);
        // After fchown, which clears the set-id bits.
        step(error.isEmpty() && ::fchmod(fd, old_status.st_mode & 07777) == 0,
             "give the new file the mode of", path);
    }
    // Flushed before the rename, or a crash could leave path naming a file whose content never
    // reached the disk.
    step(error.isEmpty() && ::fsync(fd) == 0, "flush to disk", temporary);
    // Closes the descriptor even after a failure; a write error that shows up only now still
    // prevents the rename.
    step(::close(fd) == 0, "write", temporary);
    step(error.isEmpty() && ::rename(temporary.constData(), path.constData()) == 0,
         "rename the new file over", path);
    // Up to here path itself is untouched, so removing the temporary file is all the cleaning up
    // there is.
    if (!error.isEmpty()) {
        ::unlink(temporary.constData());
        return error;
    }
    flush_folder(path);
    return {};
}

// A file that is already gone counts as removed.
QString remove_file(const QByteArray &path)
{
    if (::unlink(path.constData()) != 0 && errno != ENOENT)
        return QStringLiteral("cannot remove %1: %2").arg(describe(path), system_error(errno));
    flush_folder(path);
    return {};
}
