#include "guarded_write.h"

#include "file_replace.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace odbc_ini {

namespace {

using Result = Replacement::Result;

// As often as a writer that takes no lock (unixODBC's own) may change the file between this
// one's reading and its rename before this one gives up.
constexpr int attempts = 5;

bool same_file(const FileContent &a, const FileContent &b)
{
    return a.exists == b.exists && a.identity == b.identity &&
           a.changed.tv_sec == b.changed.tv_sec && a.changed.tv_nsec == b.changed.tv_nsec &&
           a.bytes == b.bytes;
}

// Whether the open file holds just bytes. Its change time moved when it was unlinked.
bool still_holds(int fd, const QByteArray &bytes)
{
    QByteArray now(bytes.size() + 1, '\0');
    const ssize_t got = ::pread(fd, now.data(), size_t(now.size()), 0);
    return got == bytes.size() && now.startsWith(bytes);
}

// Whether the open file is as it was read: its modification time too, which a truncation to
// what it held already moves.
bool untouched(int fd, const FileContent &read)
{
    struct stat status;
    return ::fstat(fd, &status) == 0 && status.st_mtim.tv_sec == read.modified.tv_sec &&
           status.st_mtim.tv_nsec == read.modified.tv_nsec && still_holds(fd, read.bytes);
}

} // namespace

WriteResult guarded_write(const QByteArray &file, const Edit &edit, const ReadBack &read_back,
                          const LockWait &wait)
{
    const QString shown = QString::fromLocal8Bit(file);
    auto unchanged = [&](const QString &why) {
        return WriteResult{WriteResult::File::as_it_was,
                           QStringLiteral("cannot store the settings in %1, which stays as it "
                                          "was: %2")
                               .arg(shown, why)};
    };
    // The edit is in place, but another program's text may not be: never reported as success.
    auto lost_late = [&] {
        return WriteResult{
            WriteResult::File::not_verified,
            QStringLiteral("another program was writing to %1 while it was replaced, "
                           "and what it wrote may not be in it; look at the file "
                           "before writing it again")
                .arg(shown)};
    };
    QString error;
    const QByteArray target = resolve_links(file, &error);
    if (!error.isEmpty())
        return unchanged(error);
    // Replacing a file through its folder would pass over the file's own permissions, which
    // the installers' writers respect.
    if (::access(target.constData(), F_OK) == 0 &&
        ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
        return unchanged(QStringLiteral("cannot write it: %1")
                             .arg(QString::fromLocal8Bit(std::strerror(errno))));

    // What another program wrote into the file this one replaced, after this one read it; the
    // next attempt builds on it, in place of the text of the file in place, this one's own.
    std::optional<QByteArray> written_late;
    FileContent ours;
    FileLock lock;
    for (int attempt = 1;; ++attempt) {
        // Held across reading, editing and replacing, so that two writers never build on the
        // same old file and one of them loses the other's section. Kept for an edit made again
        // on a late write: the file in place is this writer's own, locked since its rename.
        if (!written_late) {
            lock.release();
            lock = FileLock::acquire(target, FileLock::Kind::exclusive, wait, &error);
            if (!lock.held())
                return unchanged(error);
        }
        const FileContent in_place = read_file_content(target, &error);
        if (!error.isEmpty())
            return unchanged(error);
        if (written_late && !same_file(in_place, ours))
            return lost_late();
        const QByteArray old_text = written_late ? *written_late : in_place.bytes;
        const std::optional<QByteArray> edited = edit(old_text, &error);
        if (!edited)
            return written_late ? lost_late() : unchanged(error);
        if (in_place.exists && *edited == in_place.bytes) {
            const QString mismatch = read_back();
            return mismatch.isEmpty() ? WriteResult{WriteResult::File::written, {}}
                                      : unchanged(mismatch);
        }

        Replacement written = replace_file(target, *edited, in_place);
        if (written.result == Result::changed_meanwhile && written_late)
            return lost_late();
        if (written.result == Result::changed_meanwhile && attempt < attempts)
            continue; // build on what the other program wrote
        if (written.result == Result::failed || written.result == Result::changed_meanwhile)
            return unchanged(written.error);
        ours = {true, written.identity, written.changed, written.modified, *edited};
        const UniqueFd replaced = std::move(written.replaced_file);
        // The file system's clock, in its change time.
        const int clock = written.new_file.get();
        lock.hold_also(std::move(written.new_file));
        const QString not_flushed = written.error;

        const QString mismatch = read_back();
        // A program that rewrites the file in place and had it open already writes into the
        // replaced file, where nobody would read it again, until it closes it. A lease tells
        // when it has, and a wait for that which runs out leaves it in doubt. Without leases the
        // file was renamed over only once it had gone unchanged for a while; what was written
        // into it since counts once it has too, and an emptied file is yet to be written.
        if (replaced.valid() && !written.leases && !untouched(replaced.get(), in_place)) {
            const FileContent late = read_open_file(replaced.get(), target, &error);
            if (!error.isEmpty() || late.bytes.isEmpty() || attempt == attempts ||
                wait_until_quiet(replaced.get(), clock, target, late, &error) != Result::replaced)
                return lost_late();
            written_late = late.bytes;
            continue;
        }
        const Writers writers = replaced.valid() && written.leases
                                    ? wait_for_writers(replaced.get(), target, wait)
                                    : Writers::none;
        if (writers != Writers::none)
            return lost_late();
        if (replaced.valid() && !still_holds(replaced.get(), in_place.bytes)) {
            const FileContent late = read_open_file(replaced.get(), target, &error);
            if (!error.isEmpty() || attempt == attempts)
                return lost_late();
            written_late = late.bytes;
            continue;
        }
        if (mismatch.isEmpty()) {
            if (not_flushed.isEmpty())
                return {WriteResult::File::written, {}};
            return {WriteResult::File::written,
                    QStringLiteral("the settings are stored in %1, but it may not survive a "
                                   "crash: %2")
                        .arg(shown, not_flushed)};
        }
        Replacement put_back =
            in_place.exists ? replace_file(target, old_text, ours) : remove_file(target, ours);
        lock.hold_also(std::move(put_back.new_file));
        switch (put_back.result) {
        case Result::replaced:
            return unchanged(mismatch);
        case Result::replaced_not_flushed:
            return {WriteResult::File::as_it_was,
                    QStringLiteral("cannot store the settings in %1: %2; the old file is back in "
                                   "place, but may not survive a crash: %3")
                        .arg(shown, mismatch, put_back.error)};
        case Result::changed_meanwhile:
            return {WriteResult::File::not_verified,
                    QStringLiteral("the settings written to %1 do not read back as written (%2); "
                                   "it was not put back, since %3: it holds what that program "
                                   "left in it")
                        .arg(shown, mismatch, put_back.error)};
        case Result::failed:
            break;
        }
        return {WriteResult::File::not_verified,
                QStringLiteral("the settings written to %1 do not read back as written (%2), and "
                               "the old file could not be put back: %3")
                    .arg(shown, mismatch, put_back.error)};
    }
}

} // namespace odbc_ini
