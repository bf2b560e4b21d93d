// The shared odbc.ini writer as another writer calls it: a lock held too long, and a program
// that takes no lock writing the file between this writer's reading and its rename, with leases
// and without; and its new files as a signal finds them, in a process of its own with a host's
// signal dispositions.
#include "odbc/ini_file/guarded_write.h"
#include "odbc/ini_file/removed_on_signal.h"
#include "support/files.h"
#include "support/second_user.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;

class GuardedWrite : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void gives_up_on_a_lock_held_too_long_data();
    void gives_up_on_a_lock_held_too_long();
    void builds_on_what_an_unlocked_writer_wrote();
    void never_builds_on_a_file_caught_halfway();
    void keeps_what_is_written_into_the_replaced_file_data();
    void keeps_what_is_written_into_the_replaced_file();
    void without_leases_never_takes_a_file_caught_halfway_data();
    void without_leases_never_takes_a_file_caught_halfway();
    void signal_removes_live_files_data();
    void signal_removes_live_files();

private:
    // Each test's files, in a folder of its own.
    std::optional<QTemporaryDir> folder;
};

void GuardedWrite::init()
{
    folder.emplace();
    QVERIFY(folder->isValid());
}

void GuardedWrite::cleanup()
{
    folder.reset();
}

void GuardedWrite::gives_up_on_a_lock_held_too_long_data()
{
    QTest::addColumn<QString>("held"); // the file whose lock another holder keeps
    QTest::newRow("the lock file") << QStringLiteral("odbc.ini.lock");
    QTest::newRow("the file itself") << QStringLiteral("odbc.ini");
}

// Told once what it waits for, then an error naming the lock, the file untouched and never
// edited.
void GuardedWrite::gives_up_on_a_lock_held_too_long()
{
    QFETCH(QString, held);
    const QString file = folder->filePath("odbc.ini");
    write_file(file, "[a]\nk=1\n");
    write_file(file + ".lock", {});
    // A descriptor of its own conflicts with the writer's, in this process as in another.
    const int holder = ::open(QFile::encodeName(folder->filePath(held)).constData(), O_RDONLY);
    QVERIFY(holder >= 0);
    QCOMPARE(::flock(holder, LOCK_EX), 0);

    QStringList notices;
    odbc_ini::LockWait wait;
    wait.notice_after = 100ms;
    wait.give_up_after = 300ms;
    wait.notice = [&](const QString &notice) { notices << notice; };
    bool edited = false;
    const odbc_ini::WriteResult result = odbc_ini::guarded_write(
        QFile::encodeName(file),
        [&](const QByteArray &old, QString *) -> std::optional<QByteArray> {
            edited = true;
            return old + "[b]\n";
        },
        [] { return QString(); }, wait);
    ::close(holder);

    QCOMPARE(result.file, odbc_ini::WriteResult::File::as_it_was);
    const QString lock = folder->filePath(held);
    QCOMPARE(result.message,
             QStringLiteral("cannot store the settings in %1, which stays as it was: gave up "
                            "after 0.3 s waiting for the lock on %2, which another program holds")
                 .arg(file, lock));
    QCOMPARE(notices, QStringList{QStringLiteral("waiting for the lock on %1, which another "
                                                 "program holds (giving up after 0.3 s)")
                                      .arg(lock)});
    QVERIFY(!edited);
    QCOMPARE(read_file(file), QByteArray("[a]\nk=1\n"));
}

// unixODBC's writer rewrites the file in place without a lock: when it does so while this
// writer edits, the edit is made again on its text rather than renamed over it.
void GuardedWrite::builds_on_what_an_unlocked_writer_wrote()
{
    const QString file = folder->filePath("odbc.ini");
    write_file(file, "[a]\nk=1\n");
    QList<QByteArray> seen;
    const odbc_ini::WriteResult result = odbc_ini::guarded_write(
        QFile::encodeName(file),
        [&](const QByteArray &old, QString *) -> std::optional<QByteArray> {
            seen << old;
            if (seen.size() == 1)
                write_file(file, old + "[theirs]\n"); // in place, as that writer does
            return old + "[ours]\n";
        },
        [] { return QString(); });
    QVERIFY2(result.succeeded(), qPrintable(result.message));
    QCOMPARE(seen, (QList<QByteArray>{"[a]\nk=1\n", "[a]\nk=1\n[theirs]\n"}));
    QCOMPARE(read_file(file), QByteArray("[a]\nk=1\n[theirs]\n[ours]\n"));
}

// That writer truncates the file and then writes it: caught empty as it is read, and empty again
// (in its next run) just before the rename, the file is not replaced by an edit of nothing.
void GuardedWrite::never_builds_on_a_file_caught_halfway()
{
    const QString file = folder->filePath("odbc.ini");
    const QByteArray whole = "[a]\nk=1\n[b]\nk=2\n";
    write_file(file, {});
    int edits = 0;
    const odbc_ini::WriteResult result = odbc_ini::guarded_write(
        QFile::encodeName(file),
        [&](const QByteArray &old, QString *) -> std::optional<QByteArray> {
            // It finishes its run, and the first time starts another at once.
            if (++edits <= 2)
                write_file(file, whole);
            if (edits == 1)
                write_file(file, {});
            return old + "[ours]\n";
        },
        [] { return QString(); });
    QVERIFY2(result.succeeded(), qPrintable(result.message));
    QCOMPARE(edits, 3);
    QCOMPARE(read_file(file), whole + "[ours]\n");
}

// When the in-place writer writes what it truncated, and closes it.
enum class Finish {
    during_read_back,
    during_read_back_then_again, // and then rewrites the new file in place as well
    later,
    after_the_wait,
};
Q_DECLARE_METATYPE(Finish)

void GuardedWrite::keeps_what_is_written_into_the_replaced_file_data()
{
    QTest::addColumn<Finish>("finish");
    QTest::addColumn<QByteArray>("stored"); // what the file holds in the end
    QTest::addColumn<bool>("sure");         // whether the write reports success
    const QByteArray both = "[a]\nk=1\n[theirs]\n[ours]\n";
    QTest::newRow("while the writer reads back") << Finish::during_read_back << both << true;
    QTest::newRow("once the writer has read back") << Finish::later << both << true;
    QTest::newRow("and once more in the new file")
        << Finish::during_read_back_then_again << QByteArray("[again]\n") << false;
    QTest::newRow("only once the writer has given up")
        << Finish::after_the_wait << QByteArray("[ours]\n") << false;
}

// That writer has truncated the file, and writes it only once this writer has read it (empty)
// and renamed its edit over it: the edit is made again on what it wrote, or the writer says
// that it may be missing; never a success with the other program's sections gone.
void GuardedWrite::keeps_what_is_written_into_the_replaced_file()
{
    QFETCH(Finish, finish);
    QFETCH(QByteArray, stored);
    QFETCH(bool, sure);
    const QString file = folder->filePath("odbc.ini");
    const QByteArray theirs = "[a]\nk=1\n[theirs]\n";
    write_file(file, "[a]\nk=1\n");
    int writer = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_TRUNC);
    QVERIFY(writer >= 0);
    auto write_and_close = [&] {
        QCOMPARE(::write(writer, theirs.constData(), size_t(theirs.size())),
                 ssize_t(theirs.size()));
        ::close(writer);
        writer = -1;
    };
    std::thread late;
    if (finish == Finish::later)
        late = std::thread([&] {
            std::this_thread::sleep_for(300ms);
            write_and_close();
        });
    odbc_ini::LockWait wait;
    wait.give_up_after = finish == Finish::after_the_wait ? 300ms : 20s;
    const odbc_ini::WriteResult result = odbc_ini::guarded_write(
        QFile::encodeName(file),
        [](const QByteArray &old, QString *) -> std::optional<QByteArray> {
            return old + "[ours]\n";
        },
        [&] {
            if (writer < 0 || finish == Finish::later || finish == Finish::after_the_wait)
                return QString();
            write_and_close();
            if (finish == Finish::during_read_back_then_again)
                write_file(file, "[again]\n");
            return QString();
        },
        wait);
    if (late.joinable())
        late.join();
    if (writer >= 0)
        write_and_close();

    QCOMPARE(read_file(file), stored);
    if (sure) {
        QVERIFY2(result.succeeded(), qPrintable(result.message));
        return;
    }
    QCOMPARE(result.file, odbc_ini::WriteResult::File::not_verified);
    QCOMPARE(result.message,
             QStringLiteral("another program was writing to %1 while it was replaced, and what it "
                            "wrote may not be in it; look at the file before writing it again")
                 .arg(file));
}

namespace {

// Takes CAP_LEASE out of the calling thread's effective capabilities (the kernel keeps them per
// thread), as a root without it runs: in a container, or under setpriv.
bool drop_lease_capability()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    data[CAP_LEASE / 32].effective &= ~(1u << (CAP_LEASE % 32));
    return ::syscall(SYS_capset, &header, data) == 0;
}

// Whether the calling thread is refused a lease on path, a file nobody has open.
bool lease_refused(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    const bool refused = fd >= 0 && ::fcntl(fd, F_SETLEASE, F_RDLCK) != 0 && errno == EACCES;
    if (fd >= 0)
        ::close(fd);
    return refused;
}

} // namespace

// When an in-place writer that truncated its file writes it; or, having opened it before this
// writer read it, truncates and writes it only as this writer reads back, into the replaced
// file, or writes it only after this writer is through.
constexpr int as_it_reads_back = -1;
constexpr int after_it_is_through = -2;

void GuardedWrite::without_leases_never_takes_a_file_caught_halfway_data()
{
    QTest::addColumn<int>("pause");         // in ms, from its truncation
    QTest::addColumn<bool>("builds_on_it"); // this write must then succeed, on that writer's text
    for (const int pause : {0, 30, 80, 300, 1000})
        QTest::addRow("writes %d ms after it truncated", pause) << pause << true;
    QTest::newRow("writes 2.5 s after it truncated") << 2500 << false;
    QTest::newRow("writes into the replaced file") << as_it_reads_back << true;
    QTest::newRow("truncates the replaced file, writes later") << after_it_is_through << false;
}

// Root without CAP_LEASE writes the second user's odbc.ini, which that user's own program is
// rewriting in place: no lease can tell whether that program still has the file open for
// writing. This writer builds on the whole text, or fails saying that another program was
// writing; never a success with that program's sections gone.
void GuardedWrite::without_leases_never_takes_a_file_caught_halfway()
{
    QFETCH(int, pause);
    QFETCH(bool, builds_on_it);
    const std::optional<SecondUser> user = second_user();
    if (!user)
        QSKIP("needs root, to make the second user and give it the file");
    const QString file = folder->filePath("odbc.ini");
    const QByteArray old = "[a]\nk=1\n[b]\nk=2\n";
    const QByteArray theirs = old + "[theirs]\n";
    write_file(file, old);
    write_file(folder->filePath("probe"), {});
    for (const QString &name : {file, folder->filePath("probe")})
        QCOMPARE(::chown(QFile::encodeName(name).constData(), user->uid, user->gid), 0);

    int writer = ::open(QFile::encodeName(file).constData(), O_WRONLY | (pause >= 0 ? O_TRUNC : 0));
    QVERIFY(writer >= 0);
    bool written_whole = true;
    auto write_and_close = [&] {
        if (writer < 0)
            return;
        ::ftruncate(writer, 0);
        written_whole = ::pwrite(writer, theirs.constData(), size_t(theirs.size()), 0) ==
                        ssize_t(theirs.size());
        ::close(writer);
        writer = -1;
    };
    std::thread in_place;
    if (pause >= 0)
        in_place = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(pause));
            write_and_close();
        });
    bool refused = false;
    odbc_ini::WriteResult result;
    std::thread guarded([&] {
        refused = drop_lease_capability() && lease_refused(folder->filePath("probe"));
        if (!refused)
            return;
        result = odbc_ini::guarded_write(
            QFile::encodeName(file),
            [](const QByteArray &text, QString *) -> std::optional<QByteArray> {
                return text + "[ours]\n";
            },
            [&] {
                if (pause == as_it_reads_back)
                    write_and_close();
                else if (pause == after_it_is_through && writer >= 0)
                    ::ftruncate(writer, 0);
                return QString();
            });
    });
    guarded.join();
    if (in_place.joinable())
        in_place.join();
    if (writer >= 0)
        write_and_close();
    QVERIFY(written_whole);
    if (!refused)
        QSKIP("a lease is granted here all the same");

    if (result.succeeded()) {
        QCOMPARE(read_file(file), theirs + "[ours]\n");
        return;
    }
    QVERIFY2(!builds_on_it, qPrintable(result.message));
    if (pause == after_it_is_through) {
        QCOMPARE(result.file, odbc_ini::WriteResult::File::not_verified);
        QCOMPARE(result.message,
                 QStringLiteral("another program was writing to %1 while it was replaced, and "
                                "what it wrote may not be in it; look at the file before writing "
                                "it again")
                     .arg(file));
        QCOMPARE(read_file(file), old + "[ours]\n");
        return;
    }
    QCOMPARE(result.file, odbc_ini::WriteResult::File::as_it_was);
    QCOMPARE(result.message,
             QStringLiteral("cannot store the settings in %1, which stays as it was: another "
                            "program was writing to %1: it emptied the file moments ago, and has "
                            "not written it since")
                 .arg(file));
    QCOMPARE(read_file(file), theirs);
}

// What the host process has set for the signal before a file is registered, and what it does
// meanwhile.
enum class Host {
    default_action,
    handler_that_exits,
    handler_that_returns, // and the process goes on, registering another file
    ignores,
    registration_ended, // the signal comes after the file was renamed
    forks,              // the signal goes to a child forked while the file is registered
};
Q_DECLARE_METATYPE(Host)

namespace {

// The file the host's handlers look at, and what they saw.
const char *watched = nullptr;
volatile sig_atomic_t handled = 0;
volatile sig_atomic_t gone_when_handled = 0;

void handler_that_returns(int)
{
    ++handled;
    gone_when_handled = ::access(watched, F_OK) != 0;
}

// 42: the file was gone when the host's handler ran.
void handler_that_exits(int)
{
    ::_exit(::access(watched, F_OK) != 0 ? 42 : 43);
}

bool handler_is(int signal_number, void (*handler)(int))
{
    struct sigaction now
    {
    };
    return ::sigaction(signal_number, nullptr, &now) == 0 && now.sa_handler == handler;
}

void set_handler(int signal_number, void (*handler)(int))
{
    struct sigaction action
    {
    };
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal_number, &action, nullptr);
}

// The host's side, in the child process: its exit code says which check failed (0: none).
int run_host(Host host, int signal_number, const QByteArray &path)
{
    watched = path.constData();
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    set_handler(signal_number, host == Host::ignores                ? SIG_IGN
                               : host == Host::handler_that_exits   ? handler_that_exits
                               : host == Host::handler_that_returns ? handler_that_returns
                                                                    : SIG_DFL);
    void (*const before)(int) = host == Host::ignores ? SIG_IGN : SIG_DFL;
    switch (host) {
    case Host::default_action:
    case Host::handler_that_exits:
    case Host::ignores: {
        const odbc_ini::RemovedOnSignal removal(path);
        ::raise(signal_number);
        // Only an ignored signal comes back here, and left the handler as it was.
        return handler_is(signal_number, before) ? 0 : 1;
    }
    case Host::handler_that_returns: {
        {
            const odbc_ini::RemovedOnSignal removal(path);
            ::raise(signal_number);
            if (handled != 1 || !gone_when_handled ||
                !handler_is(signal_number, handler_that_returns))
                return 2;
        }
        // Handled afresh for the next file.
        write_file(QString::fromLocal8Bit(path), "next");
        const odbc_ini::RemovedOnSignal removal(path);
        ::raise(signal_number);
        return handled == 2 && gone_when_handled ? 0 : 3;
    }
    case Host::registration_ended: {
        odbc_ini::RemovedOnSignal removal(path);
        removal = odbc_ini::RemovedOnSignal();
        if (!handler_is(signal_number, SIG_DFL))
            return 4;
        ::raise(signal_number);
        return 5;
    }
    case Host::forks: {
        const odbc_ini::RemovedOnSignal removal(path);
        const pid_t child = ::fork();
        if (child == 0) {
            ::raise(signal_number);
            ::_exit(6);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFSIGNALED(status) || WTERMSIG(status) != signal_number)
            return 7;
        return ::access(path.constData(), F_OK) == 0 ? 0 : 8;
    }
    }
    return 9;
}

} // namespace

void GuardedWrite::signal_removes_live_files_data()
{
    QTest::addColumn<Host>("host");
    QTest::addColumn<int>("signal_number");
    QTest::addColumn<int>("killed_by"); // 0: the process exits
    QTest::addColumn<int>("exit_code");
    QTest::addColumn<bool>("file_left");
    // clang-format off
    QTest::newRow("SIGTERM, default action") << Host::default_action << SIGTERM << SIGTERM << 0 << false;
    QTest::newRow("SIGINT, default action") << Host::default_action << SIGINT << SIGINT << 0 << false;
    QTest::newRow("SIGHUP, default action") << Host::default_action << SIGHUP << SIGHUP << 0 << false;
    QTest::newRow("the host's handler, which exits") << Host::handler_that_exits << SIGTERM << 0 << 42 << false;
    QTest::newRow("the host's handler, which returns") << Host::handler_that_returns << SIGINT << 0 << 0 << false;
    QTest::newRow("ignored by the host") << Host::ignores << SIGHUP << 0 << 0 << true;
    QTest::newRow("after the registration ended") << Host::registration_ended << SIGTERM << SIGTERM << 0 << true;
    QTest::newRow("in a child forked meanwhile") << Host::forks << SIGTERM << 0 << 0 << true;
    // clang-format on
}

// The file is gone when the signal has the effect it would have had without it; a signal the
// host ignores, one after the registration, and one in another process leave it.
void GuardedWrite::signal_removes_live_files()
{
    QFETCH(Host, host);
    QFETCH(int, signal_number);
    QFETCH(int, killed_by);
    QFETCH(int, exit_code);
    QFETCH(bool, file_left);
    const QString file = folder->filePath(".odbc.ini.new-1-0");
    write_file(file, "[target]\nschema_path=/new\n");

    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0)
        ::_exit(run_host(host, signal_number, QFile::encodeName(file)));
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QCOMPARE(WIFSIGNALED(status) ? WTERMSIG(status) : 0, killed_by);
    if (!killed_by)
        QCOMPARE(WEXITSTATUS(status), exit_code);
    QCOMPARE(QFile::exists(file), file_left);
}

QTEST_APPLESS_MAIN(GuardedWrite)
#include "tst_guarded_write.moc"
