// Reading a file whole, and replacing it so that it holds either all of its old content or all
// of its new content, whatever happens to the program or the machine meanwhile.
#pragma once

#include "file_lock.h"
#include "followed_links.h"
#include "unique_fd.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>
#include <time.h>

namespace odbc_ini {

struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity &other) const
    {
        return device == other.device && inode == other.inode;
    }
};

struct FileContent
{
    bool exists = false;
    FileIdentity identity;
    timespec changed{};  // the inode's change time, as the bytes were read
    timespec modified{}; // and its modification time, which a rename leaves alone
    QByteArray bytes;
};

// The file's content, read while nobody changed it; exists is false when there is no file.
// error tells why the file cannot be read (it is a folder, a symbolic link, or keeps changing).
// path is one that resolve_links gave: a link found there now is not followed.
FileContent read_file_content(const QByteArray &path, QString *error);

// The same for a file already open for reading; path only names it in error.
FileContent read_open_file(int fd, const QByteArray &path, QString *error);

struct Replacement
{
    enum class Result {
        failed,              // path is as it was; error says why
        changed_meanwhile,   // path was not what the caller expected, and is left alone
        replaced,            // the new content is in place, flushed to disk
        replaced_not_flushed // in place, but its folder could not be flushed; error says why
    };
    Result result = Result::failed;
    QString error;
    FileIdentity identity; // of the new file
    timespec changed{};    // its change time once renamed
    timespec modified{};   // its modification time
    // The new file, locked exclusively since before the rename, for the caller to hold on to.
    UniqueFd new_file;
    // The file replaced, open for reading: a program that had it open for writing (one that
    // rewrites it in place) may still write into it after the rename.
    UniqueFd replaced_file;
    // Whether the kernel grants this process leases on the replaced file, so that
    // wait_for_writers can tell who still writes it. Without them the file was renamed over
    // only once it had stayed unchanged for a while, its change taken as a whole.
    bool leases = true;
};

// Writes content to a new file in path's folder (never readable by more than the old file),
// gives it the old file's owner, extended attributes (and so its ACL, and no ACL inherited from
// the folder that the old file lacks) and mode, flushes it to disk and renames it over path,
// unless path has ceased to be expected by then: checked just before the rename, and a file
// that appeared where none was expected is never renamed over.
// A file with more than one hard link is not replaced: the other names would keep the old
// content.
Replacement replace_file(const QByteArray &path, const QByteArray &content,
                         const FileContent &expected);

// Removes path while it is still expected (checked just before).
Replacement remove_file(const QByteArray &path, const FileContent &expected);

// Where no lease can tell whether a program still has the file open for writing: whether the
// file that fd has open, read as content says, can be taken as whole. It can once it has gone
// unchanged for a while (replaced); not once it changed (changed_meanwhile), nor when it was
// emptied just before it was read, as a program that rewrites it in place leaves it, and stays
// empty (failed). why says why not. clock, a file of the same file system changed just now,
// gives that file system's time.
Replacement::Result wait_until_quiet(int fd, int clock, const QByteArray &path,
                                     const FileContent &content, QString *why);

enum class Writers {
    none,    // nobody has the file open for writing
    stayed,  // somebody still had it open for writing when the wait ran out
    unknown, // the file system, or the file's owner, does not say
};

// Waits, at most as long as wait says, until no program has the open file fd open for writing.
// Asks for a read lease, which the kernel grants only then: meant for a file nobody can open
// anew (one that was renamed over), since opening a leased file would signal this process.
Writers wait_for_writers(int fd, const QByteArray &path, const LockWait &wait);

} // namespace odbc_ini
