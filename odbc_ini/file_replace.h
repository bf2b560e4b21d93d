// Reading a file whole, and replacing it so that it holds either all of its old content or all
// of its new content, whatever happens to the program or the machine meanwhile.
#pragma once

#include "file_lock.h"
#include "unique_fd.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>
#include <time.h>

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
    timespec changed{}; // the inode's change time, as the bytes were read
    QByteArray bytes;
};

// The file that path names once symbolic links are followed (a link's target may not exist
// yet); path itself when it is no link. Replacing that file keeps the links.
QByteArray resolve_links(const QByteArray &path, QString *error);

// The file's content, read while nobody changed it; exists is false when there is no file.
// error tells why the file cannot be read (it is a folder, say, or keeps changing).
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
    // The new file, locked exclusively since before the rename, for the caller to hold on to.
    UniqueFd new_file;
    // The file replaced, open for reading: a program that had it open for writing (one that
    // rewrites it in place) may still write into it after the rename.
    UniqueFd replaced_file;
};

// Writes content to a new file in path's folder (never readable by more than the old file),
// gives it the old file's owner, extended attributes (and so its ACL) and mode, flushes it to
// disk and renames it over path, unless path has ceased to be expected by then: checked just
// before the rename, and a file that appeared where none was expected is never renamed over.
// A file with more than one hard link is not replaced: the other names would keep the old
// content.
Replacement replace_file(const QByteArray &path, const QByteArray &content,
                         const FileContent &expected);

// Removes path while it is still expected (checked just before).
Replacement remove_file(const QByteArray &path, const FileContent &expected);

enum class Writers {
    none,    // nobody has the file open for writing
    stayed,  // somebody still had it open for writing when the wait ran out
    unknown, // the file system, or the file's owner, does not say
};

// Waits, at most as long as wait says, until no program has the open file fd open for writing.
// Asks for a read lease, which the kernel grants only then: meant for a file nobody can open
// anew (one that was renamed over), since opening a leased file would signal this process.
Writers wait_for_writers(int fd, const QByteArray &path, const LockWait &wait);
