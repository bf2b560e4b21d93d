#include "file_replace.h"

#include "removed_on_signal.h"

#include "os/whole_write.h"

#include <QList>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace odbc_ini {

namespace {

bool same_time(const timespec &a, const timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

QString describe(const QByteArray &path)
{
    return QString::fromLocal8Bit(path);
}

QString system_error(int error)
{
    return QString::fromLocal8Bit(strerror(error));
}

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

bool read_all(int fd, QByteArray *bytes)
{
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        bytes->append(buffer, got);
    }
}

// A new file beside the one it is to replace; it goes if a signal stops the writer before the
// file is renamed or removed.
struct Neighbour
{
    UniqueFd fd;
    QByteArray name;
    RemovedOnSignal removal;
};

// A new file beside path that nobody else uses, created with mode (less the umask) and locked
// exclusively at once; fd is invalid, with errno set, when none can be made.
Neighbour create_neighbour(const QByteArray &path, mode_t mode)
{
    static std::atomic<unsigned> serial{0};
    // Hidden, as the file itself may not be.
    const QByteArray base = base_name_of(path);
    const QByteArray stem = folder_of(path) + '/' + (base.startsWith('.') ? "" : ".") + base +
                            ".new-" + QByteArray::number(qint64(::getpid())) + '-';
    Neighbour made;
    for (int attempt = 0; attempt < 100; ++attempt) {
        made.name = stem + QByteArray::number(serial++);
        // Registered before it exists, so that no moment is left in which a signal would leave
        // it behind. No other writer makes a file of this name meanwhile: the name holds this
        // process's id, and the writers hold the lock; one there already was left by a writer
        // that had this id before.
        made.removal = RemovedOnSignal(made.name);
        made.fd.reset(::open(made.name.constData(),
                             O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode));
        if (made.fd.valid()) {
            // Nobody else knows the name yet, so this cannot block.
            ::flock(made.fd.get(), LOCK_EX);
            return made;
        }
        if (errno != EEXIST)
            break;
    }
    const int cause = errno;
    made.removal = RemovedOnSignal();
    errno = cause;
    return made;
}

constexpr char access_acl[] = "system.posix_acl_access";

// The names of fd's extended attributes, each ended by a NUL; empty for a file system without
// them. Empty error on success.
QByteArray attribute_names(int fd, const QByteArray &path, QString *error)
{
    QByteArray names;
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0 && (errno == ENOTSUP || errno == ENOSYS))
            return {};
        if (size >= 0) {
            names.resize(size);
            const ssize_t got = ::flistxattr(fd, names.data(), size_t(names.size()));
            if (got >= 0) {
                names.truncate(got);
                return names;
            }
        }
        if (errno != ERANGE) {
            *error = QStringLiteral("cannot list the extended attributes of %1: %2")
                         .arg(describe(path), system_error(errno));
            return {};
        }
    }
}

// Every extended attribute of from, the access ACL among them, set on to; and an access ACL
// that to inherited from its folder's default ACL, where from has none, taken off it, since it
// would let more users in than from does. Empty on success; a file system without attributes
// is fine while from has none.
QString copy_attributes(int from, int to, const QByteArray &path)
{
    QString error;
    const QByteArray names = attribute_names(from, path, &error);
    if (!error.isEmpty())
        return error;
    bool acl_copied = false;
    for (const QByteArray &name : names.split('\0')) {
        if (name.isEmpty())
            continue;
        QByteArray value;
        ssize_t got;
        do {
            got = ::fgetxattr(from, name.constData(), nullptr, 0);
            if (got < 0)
                break;
            value.resize(got);
            got = ::fgetxattr(from, name.constData(), value.data(), size_t(value.size()));
        } while (got < 0 && errno == ERANGE);
        if (got < 0 && errno == ENODATA)
            continue; // removed meanwhile
        if (got < 0 || ::fsetxattr(to, name.constData(), value.constData(), size_t(got), 0) != 0)
            return QStringLiteral("cannot give the new file the extended attribute %1 of %2 "
                                  "(%3), which it would lose")
                .arg(QString::fromLocal8Bit(name), describe(path), system_error(errno));
        acl_copied = acl_copied || name == access_acl;
    }
    if (!acl_copied && ::fremovexattr(to, access_acl) != 0 && errno != ENODATA &&
        errno != ENOTSUP && errno != ENOSYS)
        return QStringLiteral("cannot take the ACL that the new file inherited from its folder "
                              "off it, which %1 lacks: %2")
            .arg(describe(path), system_error(errno));
    return {};
}

// Why path is no longer what expected says (another program replaced, edited, made or removed
// it), or empty.
QString changed_since(const QByteArray &path, const FileContent &expected)
{
    QString error;
    const FileContent now = read_file_content(path, &error);
    if (!error.isEmpty())
        return error;
    // The change time too: a program that rewrites the file in place may write the same bytes,
    // or be at the same point of writing them again.
    if (now.exists == expected.exists &&
        (!now.exists || (now.identity == expected.identity &&
                         same_time(now.changed, expected.changed) && now.bytes == expected.bytes)))
        return {};
    return QStringLiteral("%1 was changed by another program meanwhile").arg(describe(path));
}

// rename() that fails with EEXIST when to exists, where the file system can do that atomically.
int rename_without_replacing(const char *from, const char *to)
{
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // A second name never replaces anything either.
    if (::link(from, to) != 0)
        return -1;
    ::unlink(from);
    return 0;
}

// Makes the folder's new entries durable. The rename is already visible to everyone by then, so
// a failure cannot be undone: the new file may not survive a crash. Empty on success.
QString flush_folder(const QByteArray &path)
{
    const QByteArray folder = folder_of(path);
    const UniqueFd fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid() || ::fsync(fd.get()) != 0)
        return QStringLiteral("cannot flush the folder %1 to disk: %2")
            .arg(describe(folder), system_error(errno));
    return {};
}

// How long a file changed just now must stay unchanged before a read of it counts: longer than
// an in-place writer mostly takes from truncating the file to writing it, short enough to go
// unnoticed by a person. One that pauses longer is waited for after the rename where a lease
// tells, and before it (quiet_time) where none does.
constexpr std::chrono::milliseconds settle_time{50};

// Whether the file, last seen as *status, was changed longer than settle_time ago, or stays
// unchanged (*status updated) until it was; a change time ahead of the clock counts as now.
bool settled(int fd, struct stat *status)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const auto age = std::chrono::seconds(now.tv_sec - status->st_ctim.tv_sec) +
                     std::chrono::nanoseconds(now.tv_nsec - status->st_ctim.tv_nsec);
    if (age >= settle_time)
        return true;
    std::this_thread::sleep_for(age > age.zero() ? settle_time - age : settle_time);
    struct stat later;
    if (::fstat(fd, &later) != 0)
        return false;
    const bool unchanged =
        same_time(later.st_ctim, status->st_ctim) && later.st_size == status->st_size;
    *status = later;
    return unchanged;
}

// Whether the kernel grants a lease on fd, a file open for reading that nobody else may open.
bool lease_granted(int fd)
{
    if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0) {
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
        return true;
    }
    // Someone has it open for writing: leases work, this one conflicts.
    return errno == EAGAIN;
}

// How long a file must have stayed unchanged, where no lease can tell whether a program still
// has it open for writing, before it is taken as whole: a program that rewrites it in place
// (truncates it, then writes it) is through by then, in the pauses unixODBC's writer and busy
// machines give it, yet a person hardly waits.
constexpr std::chrono::milliseconds quiet_time{2000};

} // namespace

FileContent read_file_content(const QByteArray &path, QString *error)
{
    error->clear();
    const UniqueFd fd(
        ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    if (!fd.valid()) {
        if (errno == ELOOP)
            *error = QStringLiteral("%1 is a symbolic link now, which is not followed")
                         .arg(describe(path));
        else if (errno != ENOENT)
            *error = QStringLiteral("cannot read %1: %2").arg(describe(path), system_error(errno));
        return {};
    }
    return read_open_file(fd.get(), path, error);
}

FileContent read_open_file(int fd, const QByteArray &path, QString *error)
{
    error->clear();
    FileContent content;
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        *error = QStringLiteral("%1 is not a regular file").arg(describe(path));
        return content;
    }
    content.exists = true;
    content.identity = {status.st_dev, status.st_ino};
    // A program that rewrites the file in place (unixODBC's writer truncates it and writes it
    // anew) may be halfway through: a read counts when the file's change time and size stayed
    // the same across it, and, for a file changed just now, for a short while after it too,
    // since such a writer may be between its truncation and its writing.
    for (int attempt = 0; attempt < 100; ++attempt) {
        content.bytes.clear();
        if (::lseek(fd, 0, SEEK_SET) < 0 || !read_all(fd, &content.bytes)) {
            *error = QStringLiteral("cannot read %1: %2").arg(describe(path), system_error(errno));
            return content;
        }
        struct stat after;
        if (::fstat(fd, &after) != 0) {
            *error =
                QStringLiteral("cannot look at %1: %2").arg(describe(path), system_error(errno));
            return content;
        }
        const bool still =
            same_time(after.st_ctim, status.st_ctim) && after.st_size == content.bytes.size();
        status = after;
        if (still && settled(fd, &status)) {
            content.changed = status.st_ctim;
            content.modified = status.st_mtim;
            return content;
        }
        if (!still)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    *error = QStringLiteral("%1 keeps changing while it is read").arg(describe(path));
    return content;
}

// Its age comes from the file system's clock, which set its change time: a file server's clock
// need not be this machine's.
Replacement::Result wait_until_quiet(int fd, int clock, const QByteArray &path,
                                     const FileContent &content, QString *why)
{
    using namespace std::chrono;
    struct stat now;
    if (::fstat(clock, &now) != 0) {
        *why = QStringLiteral("cannot look at a new file beside %1: %2")
                   .arg(describe(path), system_error(errno));
        return Replacement::Result::failed;
    }
    const auto age = std::max(nanoseconds::zero(),
                              seconds(now.st_ctim.tv_sec - content.changed.tv_sec) +
                                  nanoseconds(now.st_ctim.tv_nsec - content.changed.tv_nsec));
    // A truncation sets both times alike; a file renamed into place has a later change time.
    const bool just_emptied =
        content.bytes.isEmpty() && age < quiet_time && same_time(content.modified, content.changed);
    const auto start = steady_clock::now();
    for (;;) {
        struct stat status;
        if (::fstat(fd, &status) != 0) {
            *why = QStringLiteral("cannot look at %1: %2").arg(describe(path), system_error(errno));
            return Replacement::Result::failed;
        }
        if (!same_time(status.st_ctim, content.changed) || status.st_size != content.bytes.size()) {
            *why =
                QStringLiteral("%1 was changed by another program meanwhile").arg(describe(path));
            return Replacement::Result::changed_meanwhile;
        }
        const auto quiet = age + (steady_clock::now() - start);
        if (quiet >= quiet_time)
            break;
        std::this_thread::sleep_for(std::min<nanoseconds>(quiet_time - quiet, milliseconds(10)));
    }
    if (!just_emptied)
        return Replacement::Result::replaced;
    *why = QStringLiteral("another program was writing to %1: it emptied the file moments ago, "
                          "and has not written it since")
               .arg(describe(path));
    return Replacement::Result::failed;
}

Replacement replace_file(const QByteArray &path, const QByteArray &content,
                         const FileContent &expected)
{
    Replacement outcome;
    auto failed = [&](Replacement::Result result, const QString &why) {
        outcome.result = result;
        outcome.error = why;
        return std::move(outcome);
    };
    const auto changed = Replacement::Result::changed_meanwhile;
    const auto failure = Replacement::Result::failed;
    struct stat old_status
    {
    };
    UniqueFd old;
    if (expected.exists) {
        // The attributes come from the very file that is replaced.
        old.reset(
            ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
        if (!old.valid() && errno == ENOENT)
            return failed(changed, changed_since(path, expected));
        if (!old.valid() || ::fstat(old.get(), &old_status) != 0)
            return failed(
                failure,
                QStringLiteral("cannot look at %1: %2").arg(describe(path), system_error(errno)));
        if (!S_ISREG(old_status.st_mode))
            return failed(failure, QStringLiteral("%1 is not a regular file").arg(describe(path)));
        if (old_status.st_nlink > 1)
            return failed(failure,
                          QStringLiteral("%1 has %2 hard links; a new file would part them")
                              .arg(describe(path))
                              .arg(old_status.st_nlink));
        if (!(FileIdentity{old_status.st_dev, old_status.st_ino} == expected.identity))
            return failed(changed, changed_since(path, expected));
    }

    // Never more open than the old file, not even for the moment before its mode is set.
    Neighbour neighbour =
        create_neighbour(path, expected.exists ? old_status.st_mode & 0600 : 0666);
    const QByteArray &temporary = neighbour.name;
    UniqueFd &fd = neighbour.fd;
    if (!fd.valid())
        return failed(failure, QStringLiteral("cannot create a file in %1: %2")
                                   .arg(describe(folder_of(path)), system_error(errno)));
    // Each step runs only while the ones before it succeeded; the first failure is reported,
    // with errno read before anything else can change it.
    QString error;
    auto step = [&](bool succeeded, const char *what, const QByteArray &file) {
        if (succeeded || !error.isEmpty())
            return;
        const int cause = errno;
        error = QStringLiteral("cannot %1 %2: %3")
                    .arg(QLatin1String(what), describe(file), system_error(cause));
    };
    step(os::write_whole(fd.get(), {content.constData(), std::size_t(content.size())}), "write",
         temporary);
    // Kept open for reading only from here on: a descriptor for writing is what tells a program
    // still writing into a file that was renamed over, and this one may be renamed over next;
    // and a lease is granted only on a file nobody has open for writing. Nobody else knows the
    // name yet, so the lock cannot be lost in between.
    if (error.isEmpty()) {
        UniqueFd reading(
            ::open(temporary.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW));
        step(reading.valid(), "open", temporary);
        if (reading.valid()) {
            fd = std::move(reading);
            ::flock(fd.get(), LOCK_EX);
        }
    }
    if (expected.exists && error.isEmpty()) {
        struct stat new_status
        {
        };
        step(::fstat(fd.get(), &new_status) == 0, "look at", temporary);
        const bool same_owner =
            new_status.st_uid == old_status.st_uid && new_status.st_gid == old_status.st_gid;
        // The lease is tried with the old file's owner, whom it depends on; and a lease broken
        // by someone opening the file would signal this process, so that owner may not open it
        // meanwhile either.
        if (error.isEmpty() && !same_owner) {
            step(::fchmod(fd.get(), 0) == 0, "take every permission off", temporary);
            step(error.isEmpty() && ::fchown(fd.get(), old_status.st_uid, old_status.st_gid) == 0,
                 "give the new file the owner and group of", path);
        }
        if (error.isEmpty())
            outcome.leases = lease_granted(fd.get());
        // The ACL before the mode: the mode alone would give the owning group what the ACL's
        // mask allows only to the ACL's entries.
        if (error.isEmpty())
            error = copy_attributes(old.get(), fd.get(), path);
        // After fchown, which clears the set-id bits.
        step(error.isEmpty() && ::fchmod(fd.get(), old_status.st_mode & 07777) == 0,
             "give the new file the mode of", path);
    }
    step(error.isEmpty() && ::fsync(fd.get()) == 0, "flush to disk", temporary);
    auto give_up = [&](Replacement::Result result, const QString &why) {
        ::unlink(temporary.constData());
        return failed(result, why);
    };
    if (!error.isEmpty())
        return give_up(failure, error);
    if (expected.exists && !outcome.leases) {
        const Replacement::Result quiet =
            wait_until_quiet(old.get(), fd.get(), path, expected, &error);
        if (quiet != Replacement::Result::replaced)
            return give_up(quiet, error);
    }
    // As late as it can be: what another program (one that takes no lock) wrote meanwhile is
    // never renamed away.
    const QString moved = changed_since(path, expected);
    if (!moved.isEmpty())
        return give_up(changed, moved);
    const int renamed = expected.exists
                            ? ::rename(temporary.constData(), path.constData())
                            : rename_without_replacing(temporary.constData(), path.constData());
    if (renamed != 0 && errno == EEXIST && !expected.exists)
        return give_up(changed, changed_since(path, expected));
    step(renamed == 0, "rename the new file over", path);
    if (!error.isEmpty())
        return give_up(failure, error);

    struct stat new_status;
    ::fstat(fd.get(), &new_status);
    // After the rename, which sets the change time.
    outcome.identity = {new_status.st_dev, new_status.st_ino};
    outcome.changed = new_status.st_ctim;
    outcome.modified = new_status.st_mtim;
    outcome.new_file = std::move(fd);
    outcome.replaced_file = std::move(old);
    outcome.error = flush_folder(path);
    outcome.result = outcome.error.isEmpty() ? Replacement::Result::replaced
                                             : Replacement::Result::replaced_not_flushed;
    return outcome;
}

Replacement remove_file(const QByteArray &path, const FileContent &expected)
{
    Replacement outcome;
    outcome.error = changed_since(path, expected);
    if (!outcome.error.isEmpty()) {
        outcome.result = Replacement::Result::changed_meanwhile;
        return outcome;
    }
    if (::unlink(path.constData()) != 0 && errno != ENOENT) {
        outcome.error =
            QStringLiteral("cannot remove %1: %2").arg(describe(path), system_error(errno));
        return outcome;
    }
    outcome.error = flush_folder(path);
    outcome.result = outcome.error.isEmpty() ? Replacement::Result::replaced
                                             : Replacement::Result::replaced_not_flushed;
    return outcome;
}

Writers wait_for_writers(int fd, const QByteArray &path, const LockWait &wait)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    bool noticed = false;
    std::chrono::milliseconds pause{1};
    for (;;) {
        if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0) {
            ::fcntl(fd, F_SETLEASE, F_UNLCK);
            return Writers::none;
        }
        if (errno != EAGAIN)
            return Writers::unknown;
        const auto waited = Clock::now() - start;
        if (waited >= wait.give_up_after)
            return Writers::stayed;
        if (waited >= wait.notice_after && !noticed) {
            noticed = true;
            if (wait.notice)
                wait.notice(QStringLiteral("waiting for another program to finish writing %1")
                                .arg(describe(path)));
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds{50});
    }
}

} // namespace odbc_ini
