/*
 * Applies one edit to a file under an exclusive lock and puts the old content back when the result
 * does not read back as intended. Links are resolved first, so that every path leading to the same
 * file takes the same lock. Each attempt then locks, reads, edits, replaces and reads back, in
 * that order. The result pairs what the file holds now with a message for the user.
 */
#include "guarded_write.h"

#include "file_replace.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace odbc_ini {

namespace {

using Result = Replacement::Result;

// As often as a writer that takes no lock (unixODBC's own) may change the file between this
// one's reading and its rename before this one gives up.
constexpr int attempts = 5;

} // namespace

WriteResult guarded_write(const QByteArray &file, const Edit &edit, const ReadBack &read_back,
                          const LockWait &wait)
{
    const QString shown = QString::fromLocal8Bit(file);
    // For outcomes that leave the old content in place, whether nothing was written or it was put
    // back.
    auto unchanged = [&](const QString &why) {
        return WriteResult{WriteResult::File::as_it_was,
                           QStringLiteral("cannot store the settings in %1, which stays as it "
                                          "was: %2")
                               .arg(shown, why)};
    };
    QString error;
    // Locking, reading and replacing all use target, while messages name the file as the caller
    // gave it.
    const QByteArray target = resolve_links(file, &error);
    if (!error.isEmpty())
        return unchanged(error);
    // Replacing a file through its folder would pass over the file's own permissions, which
    // the installers' writers respect.
    if (::access(target.constData(), F_OK) == 0 &&
        ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
        return unchanged(QStringLiteral("cannot write it: %1")
                             .arg(QString::fromLocal8Bit(std::strerror(errno))));

    for (int attempt = 1;; ++attempt) {
        // Held across reading, editing and replacing, so that two writers never build on the
        // same old file and one of them loses the other's section.
        FileLock lock = FileLock::acquire(target, FileLock::Kind::exclusive, wait, &error);
        if (!lock.held())
            return unchanged(error);
        const FileContent old = read_file_content(target, &error);
        if (!error.isEmpty())
            return unchanged(error);
        const std::optional<QByteArray> edited = edit(old.bytes, &error);
        if (!edited)
            return unchanged(error);
        // Nothing needs writing, but the settings must still read back. A missing file does not
        // end here even if the edit gives empty text; it goes on to be created.
        if (old.exists && *edited == old.bytes) {
            const QString mismatch = read_back();
            return mismatch.isEmpty() ? WriteResult{WriteResult::File::written, {}}
                                      : unchanged(mismatch);
        }

        Replacement written = replace_file(target, *edited, old);
        // The lock is released on continue and taken anew, and the file is read and edited again.
        // With attempts at 5, the fifth such result is reported instead of retried.
        if (written.result == Result::changed_meanwhile && attempt < attempts)
            continue; // build on what the other program wrote
        if (written.result == Result::failed || written.result == Result::changed_meanwhile)
            return unchanged(written.error);
        // Describes the file as this write left it, so that putting back can tell it from one that
        // another program has changed since.
        const FileContent ours{true, written.identity, written.changed, *edited};
        lock.hold_also(std::move(written.new_file));
        // Not a failure: the new content is in place, so it is still read back, and the warning is
        // given only if that succeeds.
        const QString not_flushed = written.error;

        const QString mismatch = read_back();
        if (mismatch.isEmpty()) {
            if (not_flushed.isEmpty())
                return {WriteResult::File::written, {}};
            return {WriteResult::File::written,
                    QStringLiteral("the settings are stored in %1, but it may not survive a "
                                   "crash: %2")
                        .arg(shown, not_flushed)};
        }
        // Where there was no file before, putting back means removing the new one. Both calls
        // expect ours, so another program's later change is left alone.
        Replacement put_back =
            old.exists ? replace_file(target, old.bytes, ours) : remove_file(target, ours);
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
        // Leaves the switch for the message below, which says that the new content could not be
        // undone.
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
