// An advisory lock that serialises the programs that read and rewrite one odbc.ini.
#pragma once

#include <QByteArray>
#include <QString>

// flock() on "FILE.lock" beside the file. The file itself cannot carry the lock: it is
// replaced by rename(), and a lock on the old inode would not exclude a program that opens the
// new one. The lock file stays, empty, so that every program locks the same inode.
class FileLock
{
public:
    enum class Kind { shared, exclusive };

    FileLock() = default;
    ~FileLock() { release(); }
    FileLock(FileLock &&other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileLock &operator=(FileLock &&other) noexcept;
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Waits until the lock on file's lock file is held, creating the lock file if need be;
    // empty error on success.
    static FileLock acquire(const QByteArray &file, Kind kind, QString *error);

    static QByteArray lock_file_of(const QByteArray &file) { return file + ".lock"; }

    bool held() const { return fd_ >= 0; }
    void release();

private:
    explicit FileLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};
