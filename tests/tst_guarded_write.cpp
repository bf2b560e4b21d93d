// The shared odbc.ini writer as another writer calls it: a lock held too long, and a program
// that takes no lock writing the file between this writer's reading and its rename.
#include "guarded_write.h"
#include "support/files.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace std::chrono_literals;

class GuardedWrite : public QObject
{
    Q_OBJECT

private slots:
    void gives_up_on_a_lock_held_too_long_data();
    void gives_up_on_a_lock_held_too_long();
    void builds_on_what_an_unlocked_writer_wrote();
    void never_builds_on_a_file_caught_halfway();
    void keeps_what_is_written_into_the_replaced_file_data();
    void keeps_what_is_written_into_the_replaced_file();
};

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
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString file = folder.filePath("odbc.ini");
    write_file(file, "[a]\nk=1\n");
    write_file(file + ".lock", {});
    // A descriptor of its own conflicts with the writer's, in this process as in another.
    const int holder = ::open(QFile::encodeName(folder.filePath(held)).constData(), O_RDONLY);
    QVERIFY(holder >= 0);
    QCOMPARE(::flock(holder, LOCK_EX), 0);

    QStringList notices;
    LockWait wait;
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
    const QString lock = folder.filePath(held);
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
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString file = folder.filePath("odbc.ini");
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
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString file = folder.filePath("odbc.ini");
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
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString file = folder.filePath("odbc.ini");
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
    LockWait wait;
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

QTEST_APPLESS_MAIN(GuardedWrite)
#include "tst_guarded_write.moc"
