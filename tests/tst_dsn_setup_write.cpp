// dsn-setup --write against real odbc.ini files, real unixODBC and real processes: what stays
// byte for byte, concurrent writers and readers, writers killed midway, a file system that
// fills up, files and values it must refuse, and a second real user's in-place writer, lock
// files, links and folder ACLs.
#include "support/dsn_setup_work.h"
#include "support/files.h"
#include "support/second_user.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

using Process = std::unique_ptr<QProcess>;

// What --accept stores for a data source whose section holds nothing of ours.
QByteArray accepted_entries(const QByteArray &schema_path = {})
{
    return "schema_path=" + schema_path +
           "\ndata_path=\nsort_path=\nrs_path=\nblob_path=\nsort_mem_size=4\nrs_mem_size=512\n"
           "SQITARGET1=SCHEMA_PATH=" +
           schema_path + ";DATA_PATH=;\nSQIDRIVER1=zetodbc_sqi.dll\nSQICOUNT=1\n";
}

// The value of KEY in dsn-setup's printed pairs.
QByteArray printed(const QByteArray &out, const QByteArray &key)
{
    for (const QByteArray &line : out.split('\n')) {
        if (line.startsWith(key + '='))
            return line.mid(key.size() + 1);
    }
    return "(absent)";
}

} // namespace

class DsnSetupWrite : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keeps_every_other_byte_data();
    void keeps_every_other_byte();
    void keeps_mode_owner_and_link();
    void refuses_to_replace_data();
    void refuses_to_replace();
    void concurrent_writers_and_a_reader();
    void killed_writer_leaves_old_or_new();
    void full_or_read_only_file_system();
    void no_permission();
    void new_file_never_more_open_than_old();
    void keeps_acl_and_attributes();
    void access_stays_the_old_files_data();
    void access_stays_the_old_files();
    void put_back_only_what_it_wrote();
    void reads_back_in_one_pass();
    void says_what_a_stuck_lock_holder_blocks();
    void removed_lock_file_excludes_still();
    void failed_folder_flush_is_reported();
    void no_lock_beside_what_is_no_file_data();
    void no_lock_beside_what_is_no_file();
    void refuses_a_number_the_dialog_would_change_data();
    void refuses_a_number_the_dialog_would_change();
    void stopped_by_a_signal_leaves_no_new_file_data();
    void stopped_by_a_signal_leaves_no_new_file();
    void without_leases_keeps_what_another_program_writes_data();
    void without_leases_keeps_what_another_program_writes();
    void uses_no_lock_file_but_a_regular_one_data();
    void uses_no_lock_file_but_a_regular_one();
    void follows_no_link_another_user_made_data();
    void follows_no_link_another_user_made();

private:
    // dsn-setup, started with odbc_ini as $ODBCINI; child runs in the child process just before
    // dsn-setup starts.
    Process start(const QStringList &arguments, const QString &odbc_ini,
                  const std::function<void()> &child = {}) const;
    // finish, for a process that may hang: killed after seconds, with exit code -1.
    Run finish_within(QProcess &process, int seconds) const;
    Run run(const QStringList &arguments, const QString &odbc_ini) const
    {
        const Process process = start(arguments, odbc_ini);
        return finish(*process);
    }
    Run write(const QByteArray &dsn, const QString &odbc_ini, const QStringList &more = {}) const
    {
        return run(
            QStringList{"--offscreen", "--accept", "--write", "--dsn", QString::fromLatin1(dsn)} +
                more,
            odbc_ini);
    }
    // dsn-setup under strace with the given fault injections, or nothing without strace; child
    // runs in strace's process just before strace starts.
    Process start_traced(const QStringList &injections, const QStringList &arguments,
                         const QString &odbc_ini, const std::function<void()> &child = {}) const;
    // The new files in folder that were never renamed over their odbc.ini.
    QStringList leftovers(const QString &folder) const;

    DsnSetupWork work;
};

void DsnSetupWrite::initTestCase()
{
    QVERIFY(work.make());
}

Process DsnSetupWrite::start(const QStringList &arguments, const QString &odbc_ini,
                             const std::function<void()> &child) const
{
    auto process = std::make_unique<QProcess>();
    if (child)
        process->setChildProcessModifier(child);
    process->setProcessEnvironment(work.environment(odbc_ini));
    process->setWorkingDirectory(work.path());
    process->start(QStringLiteral(DSN_SETUP_PATH), arguments);
    return process;
}

Process DsnSetupWrite::start_traced(const QStringList &injections, const QStringList &arguments,
                                    const QString &odbc_ini,
                                    const std::function<void()> &child) const
{
    const QString strace = QStandardPaths::findExecutable("strace");
    if (strace.isEmpty())
        return {};
    auto process = std::make_unique<QProcess>();
    if (child)
        process->setChildProcessModifier(child);
    process->setProcessEnvironment(work.traced_environment(odbc_ini));
    process->setWorkingDirectory(work.path());
    QStringList command{"-f", "-o", "/dev/null"};
    for (const QString &injection : injections)
        command << "-e" << injection;
    process->start(strace, command + QStringList{"--", QStringLiteral(DSN_SETUP_PATH)} + arguments);
    return process;
}

Run DsnSetupWrite::finish_within(QProcess &process, int seconds) const
{
    if (!process.waitForFinished(seconds * 1000)) {
        process.kill();
        process.waitForFinished(10000);
        return {-1, process.readAllStandardOutput(), process.readAllStandardError()};
    }
    if (process.exitStatus() != QProcess::NormalExit)
        qFatal("dsn-setup did not finish normally: %s", process.readAllStandardError().constData());
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

QStringList DsnSetupWrite::leftovers(const QString &folder) const
{
    return QDir(folder)
        .entryList(QDir::Files | QDir::Hidden | QDir::System)
        .filter(QStringLiteral(".new-"));
}

void DsnSetupWrite::keeps_every_other_byte_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("section"); // the target section as it is
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QByteArray>("expected_section");

    const QByteArray long_line = "long = " + QByteArray(100000, 'L') + '\n';
    // clang-format off
    QTest::newRow("comments, a 100,000-character line, other sections")
        << "# top comment\n;\n[other]\nDriver   =  zet \n" + long_line + "; inside\n\n"
        << QByteArray("[target]\nschema_path = /kept\n# note\nExtra=1\n")
        << QByteArray("\n# leads into after\n[after]\n;k = v\nk=v")
        << "[target]\nschema_path = /kept\n# note\nExtra=1\n" + accepted_entries("/kept").mid(18);
    QTest::newRow("a new section after a file without its last line break")
        << QByteArray("[other]\r\nk = v\r\n;c") << QByteArray() << QByteArray()
        << "\n\n[target]\n" + accepted_entries();
    QTest::newRow("the section in another case, blank-padded, CRLF lines")
        << QByteArray("[a]\r\n") << QByteArray("  [ TARGET ]\r\nSCHEMA_PATH=/p\r\n") << QByteArray("[b]\r\n")
        << "  [ TARGET ]\r\nSCHEMA_PATH=/p\r\n" + accepted_entries("/p").mid(15).replace("\n", "\r\n");
    // clang-format on
}

void DsnSetupWrite::keeps_every_other_byte()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, after);
    QFETCH(QByteArray, expected_section);

    const QString file = work.filePath("faithful.ini");
    write_file(file, before + section + after);
    const Run result = write("target", file);
    QVERIFY2(result.exit_code == 0, result.err.constData());
    QCOMPARE(read_file(file), before + expected_section + after);
    // What it printed is what the next run reads back.
    const Run again = run({"--offscreen", "--accept", "--dsn", "target"}, file);
    QCOMPARE(again.out, result.out);
    QVERIFY(leftovers(work.path()).filter("faithful").isEmpty());
}

void DsnSetupWrite::keeps_mode_owner_and_link()
{
    QVERIFY(QDir(work.path()).mkpath("elsewhere"));
    const QString target = work.filePath("elsewhere/real.ini");
    const QString link = work.filePath("link.ini");
    write_file(target, "[k]\nx=1\n");
    QFile::remove(link);
    QVERIFY(QFile::link("elsewhere/real.ini", link));
    QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    const bool root = ::geteuid() == 0;
    if (root)
        QCOMPARE(::chown(QFile::encodeName(target).constData(), 65534, 65534), 0);

    const Run result = write("linked", link);
    QVERIFY2(result.exit_code == 0, result.err.constData());
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(read_file(target), "[k]\nx=1\n\n[linked]\n" + accepted_entries());
    struct stat status;
    QCOMPARE(::stat(QFile::encodeName(target).constData(), &status), 0);
    QCOMPARE(status.st_mode & 07777, mode_t(0640));
    QCOMPARE(status.st_nlink, nlink_t(1));
    if (root)
        QCOMPARE(status.st_uid, uid_t(65534));
    // The lock lies beside the file the link leads to, which is what every writer locks.
    QVERIFY(QFile::exists(target + ".lock"));
    QVERIFY(!QFile::exists(link + ".lock"));
    if (!root)
        QSKIP("not root: the owner could not be set to another user");
}

void DsnSetupWrite::refuses_to_replace_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("hard_link");
    QTest::addColumn<QByteArray>("err_contains");

    // unixODBC reads lines in pieces of 999 characters: a piece that begins with "[target]"
    // opens a section of that name for it, ahead of the real one.
    const QByteArray hidden_section =
        "[other]\nlong = " + QByteArray(992, 'a') + "[target] and more\nk=v\n[target]\n";
    // clang-format off
    QTest::newRow("two hard links") << QByteArray("[a]\n") << true << QByteArray("has 2 hard links");
    QTest::newRow("a file the installer cannot read") << QByteArray("stray=1\n[a]\n") << false << QByteArray("the ODBC installer cannot read it");
    QTest::newRow("the installer reads another section") << hidden_section << false << QByteArray("the installer reads schema_path back as \"(nothing)\"");
    // clang-format on
}

// The old file stays byte for byte, and the program says why.
void DsnSetupWrite::refuses_to_replace()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, hard_link);
    QFETCH(QByteArray, err_contains);

    const QString file = work.filePath("refused.ini");
    const QString other_name = work.filePath("refused-too.ini");
    QFile::remove(other_name);
    write_file(file, content);
    if (hard_link)
        QCOMPARE(
            ::link(QFile::encodeName(file).constData(), QFile::encodeName(other_name).constData()),
            0);
    const Run result = write("target", file, {"schema_path=/new"});
    QVERIFY2(result.exit_code == 3, result.err.constData());
    QVERIFY2(result.err.startsWith("dsn-setup: cannot store the settings in " +
                                   QFile::encodeName(file) + ", which stays as it was: "),
             result.err.constData());
    QVERIFY2(result.err.contains(err_contains), result.err.constData());
    QCOMPARE(read_file(file), content);
    // The pairs are printed all the same, so that nothing typed is lost.
    QCOMPARE(printed(result.out, "SCHEMA_PATH"), QByteArray("/new"));
    QVERIFY(leftovers(work.path()).filter("refused").isEmpty());
    QFile::remove(other_name);
}

// Four writers of their own data sources, two writers of one shared data source and a reader of
// it, together, round after round: no section is lost, the untouched section stays byte for
// byte, and the reader sees one version of the shared section, never a mix.
void DsnSetupWrite::concurrent_writers_and_a_reader()
{
    const QString file = work.filePath("shared.ini");
    const QByteArray kept = "; kept by hand\n[keep]\nDriver = zet\nschema_path = /keep\n\n";
    auto paths = [](const QByteArray &value) {
        QStringList arguments;
        for (const char *key : {"schema_path", "data_path", "sort_path", "rs_path", "blob_path"})
            arguments << QString::fromLatin1(key) + '=' + QString::fromLatin1(value);
        return arguments;
    };
    const QByteArray initial_shared =
        "[shared]\nschema_path=/0\ndata_path=/0\nsort_path=/0\nrs_path=/0\nblob_path=/0\n";
    const int rounds = 20;
    for (int round = 1; round <= rounds; ++round) {
        write_file(file, kept + initial_shared);
        std::vector<Process> writers;
        for (int n = 1; n <= 4; ++n)
            writers.push_back(
                start({"--offscreen", "--accept", "--write", "--dsn", QStringLiteral("w%1").arg(n),
                       QStringLiteral("schema_path=/w%1/%2").arg(n).arg(round)},
                      file));
        for (const char *value : {"/a", "/b"})
            writers.push_back(start(
                QStringList{"--offscreen", "--accept", "--write", "--dsn", "shared"} + paths(value),
                file));
        const Process reader = start({"--offscreen", "--accept", "--dsn", "shared"}, file);
        for (const Process &writer : writers) {
            const Run result = finish(*writer);
            QVERIFY2(result.exit_code == 0, result.err.constData());
        }
        const Run read = finish(*reader);
        QVERIFY2(read.exit_code == 0, read.err.constData());

        const QByteArray now = read_file(file);
        QVERIFY2(now.startsWith(kept), qPrintable(QStringLiteral("round %1").arg(round)));
        for (int n = 1; n <= 4; ++n) {
            const QByteArray section =
                QStringLiteral("[w%1]\n").arg(n).toLatin1() +
                accepted_entries(QStringLiteral("/w%1/%2").arg(n).arg(round).toLatin1());
            QVERIFY2(now.contains(section), now.constData());
        }
        const QByteArray seen = printed(read.out, "SCHEMA_PATH");
        QVERIFY2(seen == "/0" || seen == "/a" || seen == "/b", read.out.constData());
        for (const char *key : {"DATA_PATH", "SORT_PATH", "RS_PATH", "BLOB_PATH"})
            QVERIFY2(printed(read.out, key) == seen, read.out.constData());
    }
}

// Killed at random moments, with SIGKILL or SIGTERM, a writer leaves either the old file or the
// new one, byte for byte; never an empty or a cut one.
void DsnSetupWrite::killed_writer_leaves_old_or_new()
{
    const QString file = work.filePath("killed.ini");
    QByteArray old;
    for (int section = 0; section < 2000; ++section)
        old += "[s" + QByteArray::number(section) + "]\nDriver = zet\nschema_path = /srv/" +
               QByteArray::number(section) + "\n\n";
    old += "[target]\nschema_path = /old\n";
    write_file(file, old);
    QElapsedTimer clock;
    clock.start();
    const Run complete = write("target", file, {"schema_path=/new"});
    const qint64 duration = clock.elapsed();
    QVERIFY2(complete.exit_code == 0, complete.err.constData());
    const QByteArray written = read_file(file);
    QVERIFY(written != old);

    int left_old = 0;
    int left_new = 0;
    for (int attempt = 0; attempt < 24; ++attempt) {
        write_file(file, old);
        const Process writer = start(
            {"--offscreen", "--accept", "--write", "--dsn", "target", "schema_path=/new"}, file);
        QVERIFY(writer->waitForStarted());
        const qint64 pid = writer->processId();
        QThread::msleep(QRandomGenerator::global()->bounded(quint32(duration + 1)));
        const bool terminated = attempt % 2;
        ::kill(pid_t(pid), terminated ? SIGTERM : SIGKILL);
        writer->waitForFinished(60000);
        const QByteArray now = read_file(file);
        QVERIFY2(now == old || now == written,
                 qPrintable(QStringLiteral("attempt %1: %2 bytes").arg(attempt).arg(now.size())));
        ++(now == old ? left_old : left_new);
        // SIGTERM takes the writer's new file with it; SIGKILL leaves one made before the rename.
        const QStringList left =
            leftovers(work.path()).filter(QStringLiteral("killed.ini.new-%1-").arg(pid));
        if (terminated)
            QVERIFY2(left.isEmpty(), qPrintable(left.join(' ')));
        for (const QString &name : left)
            QFile::remove(work.filePath(name));
    }
    qInfo("%d kills left the old file, %d the new one (a full run takes %lld ms)", left_old,
          left_new, duration);
}

// A writer that runs out of space, or meets a read-only file system, exits 3 and leaves odbc.ini
// as it was: an update, a new section, and a file that does not exist yet.
void DsnSetupWrite::full_or_read_only_file_system()
{
    QTemporaryDir mount_point;
    QVERIFY(mount_point.isValid());
    const QByteArray where = QFile::encodeName(mount_point.path());
    if (::mount("tmpfs", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0755") !=
        0)
        QSKIP(qPrintable(QStringLiteral("cannot mount a small tmpfs here (%1): needs root and "
                                        "a system that lets it mount")
                             .arg(QString::fromLocal8Bit(strerror(errno)))));
    struct Unmount
    {
        QByteArray where;
        ~Unmount() { ::umount2(where.constData(), MNT_DETACH); }
    } unmount{where};

    const QString folder = mount_point.path();
    const QString file = folder + "/odbc.ini";
    const QString absent = folder + "/absent.ini";
    // 40 KiB of other sections, then the target; the rest of the 64 KiB goes to a filler.
    QByteArray old;
    while (old.size() < 40 * 1024)
        old += "[s" + QByteArray::number(old.size()) + "]\nDriver = zet\n";
    old += "[target]\nschema_path = /old\n";
    write_file(file, old);
    {
        QFile filler(folder + "/filler");
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    const QList<QPair<QByteArray, QString>> cases{
        {"target", file}, {"fresh", file}, {"target", absent}};
    for (const auto &[dsn, ini] : cases) {
        const Run full = write(dsn, ini);
        QVERIFY2(full.exit_code == 3, full.err.constData());
        QVERIFY2(full.err.contains("No space left on device"), full.err.constData());
        QVERIFY2(full.err.contains("which stays as it was"), full.err.constData());
    }
    QCOMPARE(read_file(file), old);
    // Nothing written; unixODBC's own reading, for the dialog, makes a missing file empty.
    QVERIFY(read_file(absent).isEmpty());

    QVERIFY(QFile::remove(folder + "/filler"));
    QCOMPARE(::mount("tmpfs", where.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0);
    const Run read_only = write("target", file);
    QVERIFY2(read_only.exit_code == 3, read_only.err.constData());
    QVERIFY2(read_only.err.contains("Read-only file system"), read_only.err.constData());
    QCOMPARE(read_file(file), old);
    QVERIFY(leftovers(folder).isEmpty());
}

// A folder the writer may not create files in: exit 3, and the file stays as it was. Root may
// create files anywhere, so as root the writer runs as nobody.
namespace {

// Root passes every permission check through CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH. Taken
// out of the bounding set (and the ambient set), they stay out across exec, so the child keeps
// uid 0, and with it its way to a build tree that only root may enter, yet meets the folder's
// modes as its owner does. Exits 99 where the capabilities cannot be given up.
void without_root_override()
{
    if (::geteuid() != 0)
        return;
    if (::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0) != 0 ||
        ::prctl(PR_CAPBSET_DROP, 1 /* CAP_DAC_OVERRIDE */, 0, 0, 0) != 0 ||
        ::prctl(PR_CAPBSET_DROP, 2 /* CAP_DAC_READ_SEARCH */, 0, 0, 0) != 0)
        ::_exit(99);
}

} // namespace

void DsnSetupWrite::no_permission()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString file = folder.filePath("odbc.ini");
    const QByteArray old = "[a]\nk=1\n";
    write_file(file, old);
    const QByteArray where = QFile::encodeName(folder.path());
    QCOMPARE(::chmod(where.constData(), 0555), 0);
    const Process writer = start({"--offscreen", "--accept", "--write", "--dsn", "target"}, file,
                                 without_root_override);
    const Run result = finish(*writer);
    ::chmod(where.constData(), 0700);
    if (result.exit_code == 99)
        QSKIP("root here cannot give up its file access override");
    QVERIFY2(result.exit_code == 3, result.err.constData());
    QVERIFY2(result.err.contains("which stays as it was: cannot open the lock file " +
                                 QFile::encodeName(file) + ".lock: Permission denied"),
             result.err.constData());
    QCOMPARE(read_file(file), old);
    QVERIFY(leftovers(folder.path()).isEmpty());

    // With the lock file there, it is the new file that cannot be made.
    write_file(file + ".lock", {});
    ::chmod(where.constData(), 0555);
    const Process again = start({"--offscreen", "--accept", "--write", "--dsn", "target"}, file,
                                without_root_override);
    const Run second = finish(*again);
    ::chmod(where.constData(), 0700);
    QVERIFY2(second.exit_code == 3, second.err.constData());
    QVERIFY2(second.err.contains("cannot create a file in " + where + ": Permission denied"),
             second.err.constData());
    QCOMPARE(read_file(file), old);

    // A file its owner made read-only in a folder open to the writer: the folder would let a new
    // file take its place, but the file's own mode says no.
    const QByteArray name = QFile::encodeName(file);
    QCOMPARE(::chmod(name.constData(), 0444), 0);
    const Process read_only = start({"--offscreen", "--accept", "--write", "--dsn", "target"}, file,
                                    without_root_override);
    const Run third = finish(*read_only);
    QVERIFY2(third.exit_code == 3, third.err.constData());
    QVERIFY2(third.err.contains("which stays as it was: cannot write it: Permission denied"),
             third.err.constData());
    QCOMPARE(read_file(file), old);
    QVERIFY(leftovers(folder.path()).isEmpty());
}

namespace {

// Waits up to seconds for condition, checking every 10 ms. The bound is generous: a sanitized
// child on a loaded machine takes seconds to reach its first write.
bool eventually(const std::function<bool()> &condition, int seconds = 60)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > seconds * 1000)
            return false;
        QThread::msleep(10);
    }
    return true;
}

// Kills the processes that pid started (strace's tracee).
void kill_children(qint64 pid)
{
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    if (!children.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray &child : children.readAll().split(' ')) {
        bool number = false;
        const int id = child.trimmed().toInt(&number);
        if (number && id > 0)
            ::kill(id, SIGKILL);
    }
}

mode_t mode_of(const QString &path)
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777
                                                                     : mode_t(-1);
}

QByteArray attribute_of(const QString &path, const char *name)
{
    QByteArray value(4096, '\0');
    const ssize_t size =
        ::getxattr(QFile::encodeName(path).constData(), name, value.data(), size_t(value.size()));
    return size < 0 ? QByteArray("(none)") : value.left(size);
}

// An ACL as the kernel keeps it in system.posix_acl_access and system.posix_acl_default.
struct AclEntry
{
    // ACL_USER_OBJ 0x01, ACL_USER 0x02, ACL_GROUP_OBJ 0x04, ACL_MASK 0x10, ACL_OTHER 0x20
    quint16 tag;
    quint16 permissions;
    quint32 id = 0xffffffff; // a user's, for ACL_USER
};

QByteArray posix_acl(std::initializer_list<AclEntry> entries)
{
    const quint32 version = 2;
    QByteArray acl(reinterpret_cast<const char *>(&version), sizeof version);
    for (const AclEntry &entry : entries)
        acl.append(reinterpret_cast<const char *>(&entry), sizeof entry);
    return acl;
}

// Owner rw, nobody r, group and others nothing.
QByteArray acl_with_nobody_reading()
{
    return posix_acl({{0x01, 6}, {0x02, 4, 65534}, {0x04, 0}, {0x10, 4}, {0x20, 0}});
}

// Whether cat run with setpriv's arguments (as another user) can read path; nothing when cat
// does not finish.
std::optional<bool> can_read_as(const QStringList &setpriv, const QString &path)
{
    QProcess cat;
    cat.start("setpriv", setpriv + QStringList{"cat", path});
    if (!cat.waitForFinished(10000))
        return {};
    return cat.exitStatus() == QProcess::NormalExit && cat.exitCode() == 0;
}

// Whether the user nobody can read path; nothing when this process cannot change its user.
std::optional<bool> nobody_can_read(const QString &path)
{
    if (::geteuid() != 0)
        return {};
    return can_read_as({"--reuid=65534", "--regid=65534", "--clear-groups", "--"}, path);
}

// Whether every folder from path up to the root lets other users pass.
bool others_may_pass(const QString &path)
{
    QDir folder(QDir(path).canonicalPath());
    if (folder.path().isEmpty())
        return false;
    while (true) {
        struct stat status;
        if (::stat(QFile::encodeName(folder.path()).constData(), &status) != 0 ||
            !(status.st_mode & S_IXOTH))
            return false;
        if (folder.isRoot())
            return true;
        folder.cdUp();
    }
}

// A new temporary folder for a test that lets another user at a file, as a user's home folder
// lets others pass: below the temporary path, unless a folder above it keeps others out
// (pam_tmpdir's /tmp/user/0, a TMPDIR inside a build folder only root may enter), else below
// /tmp. Below a closed folder the other user reaches nothing whatever the file allows, and a
// check that it cannot read passes for that reason alone.
QTemporaryDir folder_others_may_reach()
{
    const QString base =
        others_may_pass(QDir::tempPath()) ? QDir::tempPath() : QStringLiteral("/tmp");
    return QTemporaryDir(base + QStringLiteral("/tst_dsn_setup_write-XXXXXX"));
}

// Whether other users may pass through every folder above the temporary folder.
bool reachable_by_others(const QTemporaryDir &folder)
{
    return folder.isValid() && others_may_pass(QFileInfo(folder.path()).absolutePath());
}

// Whether the test process can take the lock on file's lock file at once.
bool lock_free(const QString &file)
{
    const int fd = ::open(QFile::encodeName(file + ".lock").constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

} // namespace

// With a file only its owner may read, the new file is never readable by others, not while it
// is written and not when the writer is killed before its rename.
void DsnSetupWrite::new_file_never_more_open_than_old()
{
    const QTemporaryDir folder = folder_others_may_reach();
    QVERIFY2(reachable_by_others(folder), "other users cannot pass through /tmp here");
    // Others may pass through the folder, as through a home folder.
    QCOMPARE(::chmod(QFile::encodeName(folder.path()).constData(), 0711), 0);
    const QString file = folder.filePath("odbc.ini");
    write_file(file, "[target]\nPWD=secret\n");
    QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0600), 0);
    const mode_t old_umask = ::umask(022);
    const Process writer =
        start_traced({"inject=fchmod:delay_enter=3000000"},
                     {"--offscreen", "--accept", "--write", "--dsn", "target"}, file);
    ::umask(old_umask);
    if (!writer)
        QSKIP("strace is missing");
    QStringList made;
    QVERIFY(eventually([&] { return !(made = leftovers(folder.path())).isEmpty(); }));
    const QString temporary = folder.filePath(made.first());
    QVERIFY(eventually([&] { return read_file(temporary).contains("PWD=secret"); }));
    QCOMPARE(mode_of(temporary) & 077, mode_t(0));
    QCOMPARE(nobody_can_read(temporary).value_or(false), false);
    // The writer first: a tracee outlives a tracer that is killed.
    kill_children(writer->processId());
    writer->kill();
    writer->waitForFinished(10000);
    // What a kill in that moment leaves behind; a leftover gone by now left nothing.
    for (const QString &name : leftovers(folder.path())) {
        const mode_t mode = mode_of(folder.filePath(name));
        if (mode != mode_t(-1))
            QCOMPARE(mode & 077, mode_t(0));
    }
    QCOMPARE(mode_of(file), mode_t(0600));
}

// An access ACL and a user attribute come through the replacement, and the group's access
// stays what the ACL's mask made it.
void DsnSetupWrite::keeps_acl_and_attributes()
{
    const QTemporaryDir folder = folder_others_may_reach();
    QVERIFY2(reachable_by_others(folder), "other users cannot pass through /tmp here");
    QCOMPARE(::chmod(QFile::encodeName(folder.path()).constData(), 0711), 0);
    const QString file = folder.filePath("odbc.ini");
    const QByteArray name = QFile::encodeName(file);
    write_file(file, "[target]\nPWD=secret\n");
    QCOMPARE(::chmod(name.constData(), 0600), 0);
    const QByteArray acl = acl_with_nobody_reading();
    if (::setxattr(name.constData(), "system.posix_acl_access", acl.constData(), size_t(acl.size()),
                   0) != 0 ||
        ::setxattr(name.constData(), "user.note", "kept", 4, 0) != 0)
        QSKIP("this file system holds no ACL or user attribute");
    const mode_t mode = mode_of(file);
    const QByteArray stored_acl = attribute_of(file, "system.posix_acl_access");

    const Run result = write("target", file);
    QVERIFY2(result.exit_code == 0, result.err.constData());
    QVERIFY(read_file(file).contains("SCHEMA_PATH"));
    QCOMPARE(attribute_of(file, "system.posix_acl_access"), stored_acl);
    QCOMPARE(attribute_of(file, "user.note"), QByteArray("kept"));
    QCOMPARE(mode_of(file), mode);
    QCOMPARE(nobody_can_read(file).value_or(true), true);
}

void DsnSetupWrite::access_stays_the_old_files_data()
{
    QTest::addColumn<bool>("own_acl"); // the old file has an ACL of its own, letting nobody read
    QTest::newRow("a file without an ACL") << false;
    QTest::newRow("a file with an ACL of its own") << true;
}

// The folder's default ACL lets the second user read and write what is made in it, as the new
// file is; the old file, at 640, lets that user in no more than its ACL says. After the write
// the file's access is exactly the old one's: its ACL or none, its mode.
void DsnSetupWrite::access_stays_the_old_files()
{
    QFETCH(bool, own_acl);
    const std::optional<SecondUser> user = second_user();
    if (!user)
        QSKIP("needs root, to make the second user and read the file as that user");
    const QTemporaryDir folder = folder_others_may_reach();
    QVERIFY2(reachable_by_others(folder), "other users cannot pass through /tmp here");
    const QByteArray where = QFile::encodeName(folder.path());
    QCOMPARE(::chmod(where.constData(), 0755), 0);
    const QByteArray inherited =
        posix_acl({{0x01, 7}, {0x02, 6, user->uid}, {0x04, 5}, {0x10, 7}, {0x20, 5}});
    if (::setxattr(where.constData(), "system.posix_acl_default", inherited.constData(),
                   size_t(inherited.size()), 0) != 0)
        QSKIP("this file system holds no ACL");
    const QString file = folder.filePath("odbc.ini");
    const QByteArray name = QFile::encodeName(file);
    write_file(file, "[target]\nPWD=secret\n");
    ::removexattr(name.constData(), "system.posix_acl_access");
    QCOMPARE(::chmod(name.constData(), 0640), 0);
    if (own_acl) {
        const QByteArray acl = acl_with_nobody_reading();
        QCOMPARE(::setxattr(name.constData(), "system.posix_acl_access", acl.constData(),
                            size_t(acl.size()), 0),
                 0);
    }
    const QByteArray acl = attribute_of(file, "system.posix_acl_access");
    const mode_t mode = mode_of(file);
    QCOMPARE(can_read_as(user->setpriv(), file), std::optional<bool>(false));

    const Run result = write("target", file);
    QVERIFY2(result.exit_code == 0, result.err.constData());
    QVERIFY(read_file(file).contains("SCHEMA_PATH"));
    QCOMPARE(attribute_of(file, "system.posix_acl_access"), acl);
    QCOMPARE(mode_of(file), mode);
    QCOMPARE(can_read_as(user->setpriv(), file), std::optional<bool>(false));
    QCOMPARE(nobody_can_read(file).value_or(own_acl), own_acl);
}

// A write that does not read back is undone only while the file is still the one dsn-setup
// wrote: here unixODBC's odbcinst adds a section between the rename and the read-back, and its
// section stays, and the message says so.
void DsnSetupWrite::put_back_only_what_it_wrote()
{
    const QString odbcinst = QStandardPaths::findExecutable("odbcinst");
    if (odbcinst.isEmpty())
        QSKIP("odbcinst is missing");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString file = folder.filePath("odbc.ini");
    // The installer reads another section than the one written: the read-back fails.
    const QByteArray old =
        "[other]\nlong = " + QByteArray(992, 'a') + "[target] and more\nk=v\n[target]\n";
    write_file(file, old);
    const QString renamed = folder.filePath("renamed");
    const Process writer =
        start_traced({"inject=rename,renameat,renameat2:delay_exit=1500000:when=1"},
                     {"--offscreen", "--accept", "--write", "--dsn", "target"}, file);
    if (!writer)
        QSKIP("strace is missing");
    QVERIFY(eventually([&] { return read_file(file).contains("SCHEMA_PATH"); }));
    const QString template_file = folder.filePath("template.ini");
    write_file(template_file, "[added]\nDriver = zet\n");
    QProcess installer;
    installer.setProcessEnvironment(child_environment(work.installer_changes(file)));
    installer.start(odbcinst, {"-i", "-s", "-h", "-f", template_file});
    QVERIFY(installer.waitForFinished(10000));
    QCOMPARE(installer.exitCode(), 0);
    const QByteArray theirs = read_file(file);
    QVERIFY(theirs.contains("[added]"));

    const Run result = finish(*writer);
    QVERIFY2(result.exit_code == 3, result.err.constData());
    QCOMPARE(read_file(file), theirs);
    QVERIFY2(!result.err.contains("stays as it was"), result.err.constData());
    QVERIFY2(result.err.contains("changed by another program"), result.err.constData());
    QVERIFY(leftovers(folder.path()).isEmpty());
}

// The read-back parses the file once for all the entries it checks, as a reading of a large
// odbc.ini costs as much as the rest of the write.
void DsnSetupWrite::reads_back_in_one_pass()
{
    const QString strace = QStandardPaths::findExecutable("strace");
    if (strace.isEmpty())
        QSKIP("strace is missing");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString file = folder.filePath("odbc.ini");
    write_file(file, "[other]\nk=v\n");
    const QString trace = folder.filePath("trace");
    QProcess traced;
    traced.setProcessEnvironment(work.traced_environment(file));
    traced.start(strace, {"-f", "-e", "trace=openat,rename,renameat,renameat2", "-o", trace, "--",
                          QStringLiteral(DSN_SETUP_PATH), "--offscreen", "--accept", "--write",
                          "--dsn", "target"});
    const Run result = finish(traced);
    QVERIFY2(result.exit_code == 0, result.err.constData());
    QVERIFY(read_file(file).contains("SCHEMA_PATH"));

    // dsn-setup's own opens add flags; the installer's reader opens the file plainly.
    const QByteArray calls = read_file(trace);
    const qsizetype renamed = calls.indexOf("rename");
    QVERIFY(renamed >= 0);
    QCOMPARE(calls.mid(renamed).count("\"" + QFile::encodeName(file) + "\", O_RDONLY)"), 1);
}

// A writer stopped while it holds the lock: a second writer and a dialog-only run say within
// seconds what they wait for, and go on once it is gone.
void DsnSetupWrite::says_what_a_stuck_lock_holder_blocks()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString file = folder.filePath("odbc.ini");
    write_file(file, "[target]\nschema_path=/old\n");
    QProcess holder;
    // -o: the lock stays with flock itself, not with the sleep it runs.
    holder.start("flock", {"-o", file + ".lock", "sleep", "20"});
    QVERIFY(holder.waitForStarted());
    QVERIFY(eventually([&] { return !lock_free(file); }));
    ::kill(pid_t(holder.processId()), SIGSTOP);

    const Process writer = start({"--offscreen", "--accept", "--write", "--dsn", "target"}, file);
    const Process reader = start({"--offscreen", "--accept", "--dsn", "target"}, file);
    QByteArray writer_said;
    QByteArray reader_said;
    QVERIFY(eventually(
        [&] {
            for (const Process &process : {std::cref(writer), std::cref(reader)})
                process->waitForReadyRead(5);
            writer_said += writer->readAllStandardError();
            reader_said += reader->readAllStandardError();
            return writer_said.contains("waiting") && reader_said.contains("waiting");
        },
        6));
    for (const QByteArray &said : {writer_said, reader_said})
        QVERIFY2(said.contains(QFile::encodeName(file) + ".lock"), said.constData());
    QCOMPARE(read_file(file), QByteArray("[target]\nschema_path=/old\n"));
    holder.kill();
    holder.waitForFinished(10000);
    for (const Process &process : {std::cref(writer), std::cref(reader)}) {
        const Run result = finish(*process);
        QVERIFY2(result.exit_code == 0, result.err.constData());
    }
    QVERIFY(read_file(file).contains("SCHEMA_PATH"));
}

// The lock file removed while a writer holds it: a second writer that makes a new one still
// waits for the first, and neither section is lost.
void DsnSetupWrite::removed_lock_file_excludes_still()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString file = folder.filePath("odbc.ini");
    write_file(file, "[kept]\nk=v\n");
    // The first writer stops for a second as it flushes its new file.
    const Process first =
        start_traced({"inject=fsync:delay_enter=1000000:when=1"},
                     {"--offscreen", "--accept", "--write", "--dsn", "first"}, file);
    if (!first)
        QSKIP("strace is missing");
    QVERIFY(eventually([&] { return !leftovers(folder.path()).isEmpty(); }));
    QVERIFY(QFile::remove(file + ".lock"));
    const Run second = write("second", file);
    const Run first_result = finish(*first);
    for (const Run &result : {first_result, second})
        QVERIFY2(result.exit_code == 0, result.err.constData());
    const QByteArray now = read_file(file);
    QVERIFY2(now.contains("[first]") && now.contains("[second]") && now.startsWith("[kept]"),
             now.constData());
}

// The new file is in place when the folder cannot be flushed; the program says so, and that it
// may not survive a crash.
void DsnSetupWrite::failed_folder_flush_is_reported()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString file = folder.filePath("odbc.ini");
    write_file(file, "[kept]\nk=v\n");
    // The first fsync flushes the new file, the second its folder.
    const Process writer = start_traced({"inject=fsync:error=EIO:when=2"},
                                        {"--offscreen", "--accept", "--write", "--dsn", "t"}, file);
    if (!writer)
        QSKIP("strace is missing");
    const Run result = finish(*writer);
    QVERIFY2(result.exit_code == 3, result.err.constData());
    QVERIFY2(result.err.contains("may not survive a crash"), result.err.constData());
    QVERIFY2(result.err.contains("Input/output error"), result.err.constData());
    QVERIFY2(!result.err.contains("stays as it was"), result.err.constData());
    QVERIFY(read_file(file).contains("[t]\n"));
}

void DsnSetupWrite::no_lock_beside_what_is_no_file_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("writing");
    for (const char *kind : {"fifo", "folder", "device"}) {
        QTest::addRow("%s, dialog only", kind) << QString::fromLatin1(kind) << false;
        QTest::addRow("%s, --write", kind) << QString::fromLatin1(kind) << true;
    }
}

// A FIFO, a folder or a device as odbc.ini: no lock file appears beside it, a write is refused
// and a dialog-only run goes on.
void DsnSetupWrite::no_lock_beside_what_is_no_file()
{
    QFETCH(QString, kind);
    QFETCH(bool, writing);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString file = folder.filePath("odbc.ini");
    const QByteArray name = QFile::encodeName(file);
    if (kind == "fifo")
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    else if (kind == "folder")
        QCOMPARE(::mkdir(name.constData(), 0700), 0);
    else if (::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        QSKIP("cannot make a device here");
    QStringList arguments{"--offscreen", "--accept", "--dsn", "target"};
    if (writing)
        arguments << "--write";
    const Run result = run(arguments, file);
    QVERIFY2(result.exit_code == (writing ? 3 : 0), result.err.constData());
    if (writing)
        QVERIFY2(result.err.contains("is not a regular file"), result.err.constData());
    QVERIFY(!QFileInfo::exists(file + ".lock"));
}

void DsnSetupWrite::refuses_a_number_the_dialog_would_change_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QByteArray>("refusal"); // empty: stored as given

    auto refusal = [](const char *key, const char *range) {
        return "dsn-setup: the value of " + QByteArray(key) + " is not a whole number from " +
               range + "; nothing is written\n";
    };
    const QByteArray sort = refusal("sort_mem_size", "4 to 64000");
    // clang-format off
    QTest::newRow("above the range") << "sort_mem_size=99999" << sort;
    QTest::newRow("beyond any int") << "sort_mem_size=99999999999999999999" << sort;
    QTest::newRow("letters") << "sort_mem_size=abc" << sort;
    QTest::newRow("a decimal point") << "sort_mem_size=1.000" << sort;
    QTest::newRow("a group separator") << "sort_mem_size=1,000" << sort;
    QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("sort_mem_size=\u0661\u0660\u0660\u0660") << sort;
    QTest::newRow("a sign") << "sort_mem_size=-5" << sort;
    QTest::newRow("empty") << "sort_mem_size=" << sort;
    QTest::newRow("the key in capitals") << "SORT_MEM_SIZE=99999" << refusal("SORT_MEM_SIZE", "4 to 64000");
    QTest::newRow("below the range of rs_mem_size") << "rs_mem_size=511" << refusal("rs_mem_size", "512 to 32000");
    QTest::newRow("above the range of rs_mem_size") << "rs_mem_size=32001" << refusal("rs_mem_size", "512 to 32000");
    QTest::newRow("the least sort_mem_size") << "sort_mem_size=4" << QByteArray();
    QTest::newRow("the greatest sort_mem_size") << "sort_mem_size=64000" << QByteArray();
    QTest::newRow("the least rs_mem_size") << "rs_mem_size=512" << QByteArray();
    QTest::newRow("the greatest rs_mem_size") << "rs_mem_size=32000" << QByteArray();
    // clang-format on
}

// A number the dialog would show as another (its spin box clamps it, or reads no number in it)
// is refused before anything is read, shown or written, as the driver's setup library refuses
// it; one within the range is stored as given.
void DsnSetupWrite::refuses_a_number_the_dialog_would_change()
{
    QFETCH(QString, attribute);
    QFETCH(QByteArray, refusal);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString file = folder.filePath("odbc.ini");
    const QByteArray old = "[sales]\nschema_path = /srv/sales\n";
    write_file(file, old);
    const QString picture = folder.filePath("dialog.png");
    const Run result = run({"--offscreen", "--accept", "--screenshot", picture, "--write", "--dsn",
                            "sales", attribute},
                           file);
    if (refusal.isEmpty()) {
        QVERIFY2(result.exit_code == 0, result.err.constData());
        const QByteArray stored = read_file(file);
        QVERIFY2(stored.contains('\n' + attribute.toUtf8() + '\n'), stored.constData());
        return;
    }
    QCOMPARE(result.err, refusal);
    QCOMPARE(result.exit_code, 2);
    QVERIFY(result.out.isEmpty());
    QVERIFY2(!QFile::exists(picture), "the dialog was shown");
    QCOMPARE(read_file(file), old);
    QVERIFY(!QFile::exists(file + ".lock"));
}

void DsnSetupWrite::stopped_by_a_signal_leaves_no_new_file_data()
{
    QTest::addColumn<int>("signal_number");
    QTest::addColumn<bool>("ignored"); // by the program that starts dsn-setup
    QTest::newRow("SIGTERM") << SIGTERM << false;
    QTest::newRow("SIGINT") << SIGINT << false;
    QTest::newRow("SIGHUP") << SIGHUP << false;
    QTest::newRow("SIGTERM, ignored") << SIGTERM << true;
}

// The signal comes as the writer flushes its new file, which holds the new settings by then: the
// file goes with the writer, and odbc.ini stays as it was. A signal the writer was started to
// ignore changes nothing: the write goes on.
void DsnSetupWrite::stopped_by_a_signal_leaves_no_new_file()
{
    QFETCH(int, signal_number);
    QFETCH(bool, ignored);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString file = folder.filePath("odbc.ini");
    const QByteArray old = "[kept]\nk=v\n";
    write_file(file, old);
    // The dispositions the writer starts with are the test's alone, whatever ctest was given.
    const auto dispositions = [signal_number, ignored] {
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        for (const int number : {SIGHUP, SIGINT, SIGTERM})
            ::signal(number, ignored && number == signal_number ? SIG_IGN : SIG_DFL);
    };
    // The first fsync is the new file's own.
    const Process writer =
        start_traced({QStringLiteral("inject=fsync:signal=%1:when=1").arg(signal_number)},
                     {"--offscreen", "--accept", "--write", "--dsn", "target", "schema_path=/new"},
                     file, dispositions);
    if (!writer)
        QSKIP("strace is missing");
    QVERIFY(writer->waitForFinished(60000));
    QCOMPARE(leftovers(folder.path()), QStringList());
    if (ignored) {
        QVERIFY2(writer->exitStatus() == QProcess::NormalExit && writer->exitCode() == 0,
                 writer->readAllStandardError().constData());
        QVERIFY(read_file(file).contains("[target]\nschema_path=/new\n"));
        return;
    }
    // strace ends as its tracee did.
    QCOMPARE(writer->exitStatus(), QProcess::CrashExit);
    QCOMPARE(writer->exitCode(), signal_number);
    QCOMPARE(read_file(file), old);
}

namespace {

// Root without CAP_LEASE, as in a container that does not grant it: no lease on a file of
// another user's. Out of the bounding and the inheritable set, it stays out across exec. Exits
// 99 where it cannot be given up.
void without_leases()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        ::_exit(99);
    data[CAP_LEASE / 32].inheritable &= ~(1u << (CAP_LEASE % 32));
    if (::syscall(SYS_capset, &header, data) != 0 ||
        ::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0) != 0 ||
        ::prctl(PR_CAPBSET_DROP, CAP_LEASE, 0, 0, 0) != 0)
        ::_exit(99);
}

// Data sources as a program that manages them writes them, in the second user's file.
QByteArray data_sources(int count)
{
    QByteArray text = "[ODBC Data Sources]\n";
    for (int n = 1; n <= count; ++n)
        text += "ds" + QByteArray::number(n) + " = Quillbay ZET\n";
    for (int n = 1; n <= count; ++n)
        text += "\n[ds" + QByteArray::number(n) + "]\nDriver = zet\nschema_path = /srv/" +
                QByteArray::number(n) + '\n';
    return text;
}

} // namespace

void DsnSetupWrite::without_leases_keeps_what_another_program_writes_data()
{
    QTest::addColumn<int>("pause"); // in ms, from its truncation to its writing
    for (const int pause : {0, 80, 300, 1000})
        QTest::addRow("writes %d ms after it truncated", pause) << pause;
}

// The second user's program rewrites that user's odbc.ini in place, as unixODBC's writer does,
// truncating it just as root's dsn-setup, without CAP_LEASE, is let have its lock: whatever
// dsn-setup read, nothing of the other program's is lost, and the owner stays.
void DsnSetupWrite::without_leases_keeps_what_another_program_writes()
{
    QFETCH(int, pause);
    const std::optional<SecondUser> user = second_user();
    if (!user)
        QSKIP("needs root, to make the second user and give it the file");
    const QTemporaryDir folder = folder_others_may_reach();
    QVERIFY2(reachable_by_others(folder), "other users cannot pass through /tmp here");
    QCOMPARE(::chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
    const QString file = folder.filePath("odbc.ini");
    const QString theirs = folder.filePath("theirs.ini");
    const QByteArray their_text = data_sources(40) + "\n[theirs]\nk = 1\n";
    write_file(file, data_sources(40));
    write_file(theirs, their_text);
    write_file(file + ".lock", {});
    QCOMPARE(::chown(QFile::encodeName(file).constData(), user->uid, user->gid), 0);
    // Held shared, the lock lets dsn-setup read the settings for its dialog, and then makes its
    // write wait: it says so after 2 s.
    const int holder = ::open(QFile::encodeName(file + ".lock").constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(holder >= 0);
    QCOMPARE(::flock(holder, LOCK_SH), 0);
    const Process writer =
        start({"--offscreen", "--accept", "--write", "--dsn", "target"}, file, without_leases);
    QByteArray said;
    const bool waits = eventually([&] {
        writer->waitForReadyRead(5);
        said += writer->readAllStandardError();
        return said.contains("waiting for the lock") || writer->state() == QProcess::NotRunning;
    });
    if (!waits || !said.contains("waiting for the lock")) {
        ::close(holder);
        const Run result = finish(*writer);
        if (result.exit_code == 99)
            QSKIP("root here cannot give up CAP_LEASE");
        QFAIL(said + result.err);
    }
    QProcess in_place;
    in_place.start("setpriv",
                   user->setpriv() + QStringList{"sh", "-c",
                                                 "exec 3>\"$0\" && echo truncated && read go && "
                                                 "cat \"$1\" >&3",
                                                 file, theirs});
    QVERIFY(eventually([&] {
        in_place.waitForReadyRead(5);
        return in_place.canReadLine() || in_place.state() == QProcess::NotRunning;
    }));
    QCOMPARE(in_place.readLine(), QByteArray("truncated\n"));
    ::close(holder);
    QThread::msleep(pause);
    in_place.write("go\n");
    QVERIFY(in_place.waitForFinished(20000));
    QCOMPARE(in_place.exitCode(), 0);

    const Run result = finish(*writer);
    QVERIFY2(result.exit_code == 0, said + result.err);
    QCOMPARE(read_file(file), their_text + "\n[target]\n" + accepted_entries());
    struct stat status;
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &status), 0);
    QCOMPARE(status.st_uid, user->uid);
}

// What stands where the lock file should be, put there by the second user in a folder that
// everyone may write to (a sticky one, as /tmp is).
enum class LockStandIn {
    fifo,         // made with mode 0444
    link_to_none, // a link to a file that does not exist
    link_to_file, // a link to a file of root's
};
Q_DECLARE_METATYPE(LockStandIn)

void DsnSetupWrite::uses_no_lock_file_but_a_regular_one_data()
{
    QTest::addColumn<LockStandIn>("stand_in");
    QTest::addColumn<bool>("override"); // the writer has root's file access override
    QTest::addColumn<QString>("refusal");
    QTest::newRow("a FIFO, for a writer without root's override")
        << LockStandIn::fifo << false << QStringLiteral("is a FIFO, not a regular file");
    QTest::newRow("a FIFO, for root")
        << LockStandIn::fifo << true << QStringLiteral("is a FIFO, not a regular file");
    const QString link = QStringLiteral("is a symbolic link, which is not followed");
    QTest::newRow("a link to a file to be made") << LockStandIn::link_to_none << true << link;
    QTest::newRow("a link to root's file") << LockStandIn::link_to_file << true << link;
}

// Refused at once with a message naming the lock file: not waited for, not followed, nothing
// made or opened where a link leads, and odbc.ini stays as it was.
void DsnSetupWrite::uses_no_lock_file_but_a_regular_one()
{
    QFETCH(LockStandIn, stand_in);
    QFETCH(bool, override);
    QFETCH(QString, refusal);
    const std::optional<SecondUser> user = second_user();
    if (!user)
        QSKIP("needs root, to make the second user");
    const QTemporaryDir folder = folder_others_may_reach();
    QVERIFY2(reachable_by_others(folder), "other users cannot pass through /tmp here");
    QCOMPARE(::chmod(QFile::encodeName(folder.path()).constData(), 01777), 0);
    QVERIFY(QDir(folder.path()).mkdir("root's"));
    const QString file = folder.filePath("odbc.ini");
    const QByteArray old = "[target]\nschema_path=/old\n";
    write_file(file, old);
    const QString lock = file + ".lock";
    const QString target =
        folder.filePath(stand_in == LockStandIn::link_to_none ? "root's/made" : "root's/file");
    write_file(folder.filePath("root's/file"), "kept");
    const QStringList command = stand_in == LockStandIn::fifo
                                    ? QStringList{"mkfifo", "-m", "0444", lock}
                                    : QStringList{"ln", "-s", target, lock};
    QProcess plant;
    plant.start("setpriv", user->setpriv() + command);
    QVERIFY(plant.waitForFinished(10000) && plant.exitCode() == 0);

    const Process writer = start({"--offscreen", "--accept", "--write", "--dsn", "target"}, file,
                                 override ? std::function<void()>() : without_root_override);
    const Run result = finish_within(*writer, 20);
    if (result.exit_code == 99)
        QSKIP("root here cannot give up its file access override");
    QVERIFY2(result.exit_code != -1, "dsn-setup hangs");
    QVERIFY2(result.exit_code == 3, result.err.constData());
    QVERIFY2(
        result.err.contains("the lock file " + QFile::encodeName(lock) + ' ' + refusal.toUtf8()),
        result.err.constData());
    QCOMPARE(read_file(file), old);
    QCOMPARE(read_file(folder.filePath("root's/file")), QByteArray("kept"));
    QVERIFY(!QFileInfo::exists(folder.filePath("root's/made")));
}

// Who made the link odbc.ini is, in what folder, and what it leads to.
struct Planted
{
    mode_t folder_mode;
    bool folder_of_the_second_user;
    bool link_of_the_second_user; // else root's own
    bool to_a_file;               // else to nothing yet
};
Q_DECLARE_METATYPE(Planted)

void DsnSetupWrite::follows_no_link_another_user_made_data()
{
    QTest::addColumn<Planted>("planted");
    QTest::addColumn<bool>("followed");
    // clang-format off
    QTest::newRow("sticky folder, the second user's link to root's file") << Planted{01777, false, true, true} << false;
    QTest::newRow("sticky folder, the second user's link to nothing") << Planted{01777, false, true, false} << false;
    QTest::newRow("group-writable folder, the second user's link") << Planted{02775, false, true, true} << false;
    QTest::newRow("world-writable folder, the second user's link") << Planted{0777, false, true, true} << false;
    QTest::newRow("sticky folder, root's own link") << Planted{01777, false, false, true} << true;
    QTest::newRow("the second user's sticky folder, its link") << Planted{01777, true, true, true} << true;
    QTest::newRow("a folder only root writes, the second user's link") << Planted{0755, false, true, true} << true;
    // clang-format on
}

// Root's dsn-setup with odbc.ini a link: in a folder others may write to, a link another user
// made is not followed (what it leads to is neither written nor made), as the kernel's
// fs.protected_symlinks has it for sticky folders that everyone may write to, whatever that
// setting says here.
void DsnSetupWrite::follows_no_link_another_user_made()
{
    QFETCH(Planted, planted);
    QFETCH(bool, followed);
    const std::optional<SecondUser> user = second_user();
    if (!user)
        QSKIP("needs root, to make the second user");
    QTemporaryDir work_folder;
    QVERIFY(work_folder.isValid());
    QCOMPARE(::chmod(QFile::encodeName(work_folder.path()).constData(), 0755), 0);
    QVERIFY(QDir(work_folder.path()).mkdir("shared") && QDir(work_folder.path()).mkdir("root's"));
    const QString shared = work_folder.filePath("shared");
    const QByteArray where = QFile::encodeName(shared);
    QCOMPARE(
        ::chown(where.constData(), planted.folder_of_the_second_user ? user->uid : 0, user->gid),
        0);
    QCOMPARE(::chmod(where.constData(), planted.folder_mode), 0);
    const QString target =
        work_folder.filePath(planted.to_a_file ? "root's/odbc.ini" : "root's/made.ini");
    const QByteArray old = "[secret]\nPWD=root's\n";
    write_file(work_folder.filePath("root's/odbc.ini"), old);
    const QString link = shared + "/odbc.ini";
    QVERIFY(QFile::link(target, link));
    if (planted.link_of_the_second_user)
        QCOMPARE(::lchown(QFile::encodeName(link).constData(), user->uid, user->gid), 0);

    const Run result = write("target", link);
    if (followed) {
        QVERIFY2(result.exit_code == 0, result.err.constData());
        QCOMPARE(read_file(target), old + "\n[target]\n" + accepted_entries());
        return;
    }
    QVERIFY2(result.exit_code == 3, result.err.constData());
    QVERIFY2(result.err.contains(QStringLiteral("%1 is a symbolic link that another user (uid %2) "
                                                "made in %3, a folder others may write to; it "
                                                "is not followed")
                                     .arg(link)
                                     .arg(user->uid)
                                     .arg(shared)
                                     .toUtf8()),
             result.err.constData());
    QCOMPARE(read_file(work_folder.filePath("root's/odbc.ini")), old);
    QVERIFY(!QFileInfo::exists(work_folder.filePath("root's/made.ini")));
    QVERIFY(QFileInfo(link).isSymLink());
}

QTEST_APPLESS_MAIN(DsnSetupWrite)
#include "tst_dsn_setup_write.moc"
