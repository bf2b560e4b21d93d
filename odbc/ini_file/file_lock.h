// An advisory lock that serialises the programs that read and rewrite one odbc.ini.
#pragma once

#include "unique_fd.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <vector>

namespace odbc_ini {

// How long to wait for a lock another program holds, and whom to tell that it takes long.
struct LockWait
{
    std::chrono::milliseconds notice_after{2000};
    std::chrono::milliseconds give_up_after{30000};
    // Told once, after notice_after, what the wait is for; may be empty.
    std::function<void(const QString &message)> notice;
};

// flock() on "FILE.lock" beside the file, and then on the file's own inode. The lock file
// orders the writers and readers; it cannot exclude on its own, since anyone who may write the
// folder can remove it while it is held, and a newcomer then locks a new one. The file's inode
// can be locked only while it exists, and rename() replaces it: so a holder also locks the new
// file before renaming it over the old one, and a newcomer checks after each lock that the
// path still names the inode it holds, and otherwise takes the lock of what the path names now.
// A writer never replaces the inode it holds unless the path still names it.
class FileLock
{
public:
    enum class Kind { shared, exclusive };

    FileLock() = default;

    // Waits, at most as long as wait says, until the locks on file's lock file and on file are
    // held, creating the lock file if need be; a file that does not exist yet is not locked.
    // Empty error on success. Neither a lock file nor a lock is made beside what is no regular
    // file, and a lock file that is a link or no regular file is refused, not followed or
    // waited on. file has its links resolved (resolve_links); a link there now is not followed
    // either. *gave_up, if given, tells whether the wait ran out.
    static FileLock acquire(const QByteArray &file, Kind kind, const LockWait &wait, QString *error,
                            bool *gave_up = nullptr);

    static QByteArray lock_file_of(const QByteArray &file) { return file + ".lock"; }

    bool held() const { return lock_file_.valid(); }
    // Takes fd, a new file locked by the caller, into the locks held until release.
    void hold_also(UniqueFd fd) { new_files_.push_back(std::move(fd)); }
    void release();

private:
    UniqueFd lock_file_;
    UniqueFd file_;
    std::vector<UniqueFd> new_files_;
};

} // namespace odbc_ini
