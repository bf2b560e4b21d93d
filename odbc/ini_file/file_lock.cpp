#include "file_lock.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace odbc_ini {

namespace {

using Clock = std::chrono::steady_clock;

QString system_error(int error)
{
    return QString::fromLocal8Bit(strerror(error));
}

// Whether path names the inode that fd has open; false when path names nothing, or a link.
bool names(const QByteArray &path, int fd)
{
    struct stat by_path;
    struct stat by_fd;
    return ::lstat(path.constData(), &by_path) == 0 && ::fstat(fd, &by_fd) == 0 &&
           by_path.st_dev == by_fd.st_dev && by_path.st_ino == by_fd.st_ino;
}

// What a file that should be a regular one is instead.
QString kind_of(mode_t mode)
{
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    return QStringLiteral("no regular file");
}

// One wait for every lock that acquire takes, with the notice given once.
class Waiter
{
public:
    explicit Waiter(const LockWait &wait) : wait_(wait), start_(Clock::now()) {}

    // Polls, since flock cannot wait for a limited time; the pause grows from 1 ms to 50 ms so
    // that a short wait stays short.
    bool lock(int fd, FileLock::Kind kind, const QByteArray &what, QString *error)
    {
        const int operation = (kind == FileLock::Kind::exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
        std::chrono::milliseconds pause{1};
        for (;;) {
            if (::flock(fd, operation) == 0)
                return true;
            if (errno != EWOULDBLOCK && errno != EINTR) {
                *error = QStringLiteral("cannot lock %1: %2")
                             .arg(QString::fromLocal8Bit(what), system_error(errno));
                return false;
            }
            const auto waited = Clock::now() - start_;
            if (waited >= wait_.give_up_after) {
                gave_up_ = true;
                *error = QStringLiteral("gave up after %1 s waiting for the lock on %2, which "
                                        "another program holds")
                             .arg(seconds(wait_.give_up_after))
                             .arg(QString::fromLocal8Bit(what));
                return false;
            }
            if (waited >= wait_.notice_after && !noticed_) {
                noticed_ = true;
                if (wait_.notice)
                    wait_.notice(QStringLiteral("waiting for the lock on %1, which another "
                                                "program holds (giving up after %2 s)")
                                     .arg(QString::fromLocal8Bit(what))
                                     .arg(seconds(wait_.give_up_after)));
            }
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::milliseconds{50});
        }
    }

    bool gave_up() const { return gave_up_; }

private:
    static QString seconds(std::chrono::milliseconds time)
    {
        return QString::number(double(time.count()) / 1000.0);
    }

    const LockWait &wait_;
    const Clock::time_point start_;
    bool noticed_ = false;
    bool gave_up_ = false;
};

// As many times as others may replace a lock file or the file under a newcomer's hands before
// it gives up; each time another program made progress.
constexpr int attempts = 100;

} // namespace

FileLock FileLock::acquire(const QByteArray &file, Kind kind, const LockWait &wait, QString *error,
                           bool *gave_up)
{
    Waiter waiter(wait);
    FileLock lock;
    const QByteArray path = lock_file_of(file);
    auto failed = [&](const QString &why) {
        *error = why;
        if (gave_up)
            *gave_up = waiter.gave_up();
        return FileLock();
    };
    // The file first: a FIFO, a device or a folder gets no lock file beside it. file has its
    // links resolved already; one found there now is not followed.
    struct stat status;
    if (::lstat(file.constData(), &status) == 0 && !S_ISREG(status.st_mode))
        return failed(QStringLiteral("%1 is not a regular file").arg(QString::fromLocal8Bit(file)));

    for (int attempt = 0; !lock.lock_file_.valid(); ++attempt) {
        if (attempt == attempts)
            return failed(QStringLiteral("the lock file %1 is removed or replaced faster than it "
                                         "can be locked")
                              .arg(QString::fromLocal8Bit(path)));
        // flock works on a descriptor opened for reading, so a lock file made by another user
        // who shares the odbc.ini serves as well. Whoever may write the folder may have put
        // something else there: a link is never followed (not to a file to create, nor to one to
        // open for writing), and a FIFO or a device is not waited for.
        const int flags = O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK;
        UniqueFd fd(::open(path.constData(), O_RDWR | O_CREAT | flags, 0644));
        int cause = errno;
        if (!fd.valid() && (cause == EACCES || cause == EROFS)) {
            fd.reset(::open(path.constData(), O_RDONLY | flags));
            if (!fd.valid() && errno == ELOOP)
                cause = ELOOP;
        }
        if (!fd.valid() && cause == ELOOP)
            return failed(QStringLiteral("the lock file %1 is a symbolic link, which is not "
                                         "followed")
                              .arg(QString::fromLocal8Bit(path)));
        if (!fd.valid())
            // Why it could not be made, rather than that it does not exist yet.
            return failed(QStringLiteral("cannot open the lock file %1: %2")
                              .arg(QString::fromLocal8Bit(path), system_error(cause)));
        if (::fstat(fd.get(), &status) != 0)
            return failed(QStringLiteral("cannot look at the lock file %1: %2")
                              .arg(QString::fromLocal8Bit(path), system_error(errno)));
        if (!S_ISREG(status.st_mode))
            return failed(QStringLiteral("the lock file %1 is %2, not a regular file")
                              .arg(QString::fromLocal8Bit(path), kind_of(status.st_mode)));
        if (!waiter.lock(fd.get(), kind, path, error))
            return failed(*error);
        // Removed or replaced while this process waited: the others lock another inode now.
        if (names(path, fd.get()))
            lock.lock_file_ = std::move(fd);
    }

    for (int attempt = 0;; ++attempt) {
        if (attempt == attempts)
            return failed(QStringLiteral("%1 is replaced faster than it can be locked")
                              .arg(QString::fromLocal8Bit(file)));
        UniqueFd fd(
            ::open(file.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
        // No file yet, or one this process cannot read (and so cannot edit either): the lock
        // file alone orders them, and a writer never renames over a file that appeared meanwhile.
        if (!fd.valid())
            break;
        if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode))
            return failed(
                QStringLiteral("%1 is not a regular file").arg(QString::fromLocal8Bit(file)));
        if (!waiter.lock(fd.get(), kind, file, error))
            return failed(*error);
        if (names(file, fd.get())) {
            lock.file_ = std::move(fd);
            break;
        }
    }
    error->clear();
    if (gave_up)
        *gave_up = false;
    return lock;
}

void FileLock::release()
{
    new_files_.clear();
    file_.reset();
    lock_file_.reset();
}

} // namespace odbc_ini
