#include "file_lock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

FileLock &FileLock::operator=(FileLock &&other) noexcept
{
    if (this != &other) {
        release();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

FileLock FileLock::acquire(const QByteArray &file, Kind kind, QString *error)
{
    const QByteArray path = lock_file_of(file);
    // flock works on a descriptor opened for reading, so a lock file made by another user who
    // shares the odbc.ini serves as well.
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    const int cause = errno;
    if (fd < 0 && (cause == EACCES || cause == EROFS))
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // Why it could not be made, rather than that it does not exist yet.
        *error = QStringLiteral("cannot open the lock file %1: %2")
                     .arg(QString::fromLocal8Bit(path), QString::fromLocal8Bit(strerror(cause)));
        return {};
    }
    int result;
    do
        result = ::flock(fd, kind == Kind::exclusive ? LOCK_EX : LOCK_SH);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        *error = QStringLiteral("cannot lock %1: %2")
                     .arg(QString::fromLocal8Bit(path), QString::fromLocal8Bit(strerror(errno)));
        ::close(fd);
        return {};
    }
    error->clear();
    return FileLock(fd);
}

void FileLock::release()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}
