// Hosts in processes of their own: with and without an application object, unloading the
// extension, places where no dialog can run, and hosts with an ODBC installer of their own.
// Each must end cleanly at exit.
#include "support/child_environment.h"
#include "support/files.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

namespace {

// What the probe prints for a dialog opened on data source x.
QByteArray shown(const QByteArray &schema_path, int sort_mem)
{
    return "shown " + schema_path + "|||| " + QByteArray::number(sort_mem) + " 512\n";
}

} // namespace

class HostProcesses : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void scenario_data();
    void scenario();
    void installer_of_the_host_data();
    void installer_of_the_host();
    void profile_that_is_not_a_file_data();
    void profile_that_is_not_a_file();

private:
    // Runs the probe's "shown" steps under the installers' profile files, changed by environment,
    // and compares what it printed; a probe that does not end within a bounded wait fails.
    void expect_shown(const QStringList &steps, const QStringList &environment,
                      const QByteArray &output);
    QString path(const QString &name) const { return files.filePath(name); }

    QTemporaryDir files;
};

// Profile files that tell the installers apart: both read the user's file, $ODBCINI, which has
// no section x; then iODBC reads $SYSODBCINI and unixODBC odbc.ini in $ODBCSYSINI.
void HostProcesses::initTestCase()
{
    QVERIFY(files.isValid());
    QVERIFY(QDir(files.path()).mkpath("home") && QDir(files.path()).mkpath("unixodbc") &&
            QDir(files.path()).mkpath("a-directory") && QDir(files.path()).mkpath("fifo-dir") &&
            QDir(files.path()).mkpath("fifo-home"));
    write_file(path("user.ini"), "[other]\nschema_path = /other\n");
    write_file(path("iodbc.ini"), "[x]\nschema_path = /iodbc/system\n");
    write_file(path("unixodbc/odbc.ini"), "[x]\nschema_path = /unixodbc/system\n"
                                          "sort_mem_size = 96\n");
    write_file(path("linked.ini"), "[x]\nschema_path = /linked\n");
    QVERIFY(QFile::link(path("linked.ini"), path("link-to-file")));
    QVERIFY(mkfifo(QFile::encodeName(path("fifo")).constData(), 0600) == 0);
    QVERIFY(mkfifo(QFile::encodeName(path("fifo-dir/odbc.ini")).constData(), 0600) == 0);
    QVERIFY(mkfifo(QFile::encodeName(path("fifo-home/.odbc.ini")).constData(), 0600) == 0);
    QVERIFY(QFile::link(path("fifo"), path("link-to-fifo")));

    // iODBC's installer under a file name of its own, as a host may ship it.
    void *iodbc = dlopen("libiodbcinst.so.2", RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(iodbc, "iODBC's installer library, libiodbcinst.so.2, must be installed");
    link_map *map = nullptr;
    QVERIFY(dlinfo(iodbc, RTLD_DI_LINKMAP, &map) == 0);
    QVERIFY(QFile::copy(QFile::decodeName(map->l_name), path("libhost-installer.so")));
    dlclose(iodbc);
}

void HostProcesses::scenario_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("environment"); // NAME=value to set, NAME alone to remove
    QTest::addColumn<QByteArray>("output");

    const QByteArray ok_then_escape = "result=0 pairs=10\nresult=100 pairs=0\n";
    const QByteArray no_data = "result=100 pairs=0\n";
    const QStringList offscreen{"QT_QPA_PLATFORM=offscreen"};
    const QStringList no_display{"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};
    const QStringList dead_display{"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY=:1999"};

    QTest::newRow("extension builds the application object")
        << "own-app" << offscreen << ok_then_escape + "application destroyed\n";
    QTest::newRow("unloaded and loaded again")
        << "own-app-unload" << offscreen
        << ok_then_escape + "result=0 pairs=10\napplication destroyed\n";
    QTest::newRow("host's application object")
        << "host-app" << offscreen << QByteArray("result=0 pairs=10\n");
    QTest::newRow("QCoreApplication host") << "core-app" << offscreen << no_data;
    QTest::newRow("no display") << "no-app" << no_display << no_data;
    QTest::newRow("display without a server") << "no-app" << dead_display << no_data;
    QTest::newRow("QCoreApplication host, no display") << "core-app" << no_display << no_data;
}

void HostProcesses::scenario()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, environment);
    QFETCH(QByteArray, output);

    QProcess probe;
    probe.setProcessEnvironment(child_environment(environment));
    probe.start(QStringLiteral(EXTENSION_PROBE_PATH), {mode});
    QVERIFY(probe.waitForFinished(60000));
    const QByteArray errors = probe.readAllStandardError();
    QVERIFY2(probe.exitStatus() == QProcess::NormalExit, errors.constData());
    QVERIFY2(probe.exitCode() == 0, errors.constData());
    QCOMPARE(probe.readAllStandardOutput(), output);
}

void HostProcesses::expect_shown(const QStringList &steps, const QStringList &environment,
                                 const QByteArray &output)
{
    QProcess probe;
    probe.setProcessEnvironment(child_environment(
        QStringList{"QT_QPA_PLATFORM=offscreen", "HOME=" + path("home"),
                    "ODBCINI=" + path("user.ini"), "ODBCSYSINI=" + path("unixodbc"),
                    "SYSODBCINI=" + path("iodbc.ini"), "ODBCSEARCH"} +
        environment));
    probe.start(QStringLiteral(EXTENSION_PROBE_PATH), QStringList{"shown"} + steps);
    if (!probe.waitForFinished(20000)) {
        probe.kill();
        probe.waitForFinished();
        QFAIL("the host hung");
    }
    const QByteArray errors = probe.readAllStandardError();
    QVERIFY2(probe.exitStatus() == QProcess::NormalExit, errors.constData());
    QVERIFY2(probe.exitCode() == 0, errors.constData());
    QCOMPARE(probe.readAllStandardOutput(), output);
}

void HostProcesses::installer_of_the_host_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QByteArray>("output");

    const QByteArray unixodbc = shown("/unixodbc/system", 96);
    // iODBC looks in the system's file only for an entry that comes out empty from the user's.
    const QByteArray iodbc = shown("/iodbc/system", 4);

    QTest::newRow("none: unixODBC's is loaded") << QStringList{"call"} << unixodbc;
    QTest::newRow("unixODBC's") << QStringList{"load=libodbcinst.so.2", "call"} << unixodbc;
    QTest::newRow("iODBC's") << QStringList{"load=libiodbcinst.so.2", "call"} << iodbc;
    QTest::newRow("iODBC's under another file name")
        << QStringList{"load=" + path("libhost-installer.so"), "call"} << iodbc;
    QTest::newRow("iODBC's, loaded after a first call")
        << QStringList{"call", "load=libiodbcinst.so.2", "call"} << unixodbc + iodbc;
}

// The extension reads odbc.ini through the installer the host already has, not a second one.
void HostProcesses::installer_of_the_host()
{
    QFETCH(QStringList, steps);
    QFETCH(QByteArray, output);
    expect_shown(steps, {}, output);
}

void HostProcesses::profile_that_is_not_a_file_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QByteArray>("output");

    const QStringList unixodbc{"call"};
    const QStringList iodbc{"load=libiodbcinst.so.2", "call"};
    // The system's files hold values; the defaults show that nothing was read.
    const QByteArray defaults = shown("", 4);

    QTest::newRow("unixODBC, /dev/zero")
        << unixodbc << QStringList{"ODBCINI=/dev/zero"} << defaults;
    QTest::newRow("unixODBC, /dev/full")
        << unixodbc << QStringList{"ODBCINI=/dev/full"} << defaults;
    QTest::newRow("unixODBC, FIFO")
        << unixodbc << QStringList{"ODBCINI=" + path("fifo")} << defaults;
    QTest::newRow("unixODBC, link to a FIFO")
        << unixodbc << QStringList{"ODBCINI=" + path("link-to-fifo")} << defaults;
    QTest::newRow("unixODBC, directory")
        << unixodbc << QStringList{"ODBCINI=" + path("a-directory")} << defaults;
    QTest::newRow("unixODBC, system's file a FIFO")
        << unixodbc << QStringList{"ODBCSYSINI=" + path("fifo-dir")} << defaults;
    QTest::newRow("iODBC, FIFO") << iodbc << QStringList{"ODBCINI=" + path("fifo")} << defaults;
    QTest::newRow("iODBC, system's file a FIFO")
        << iodbc << QStringList{"SYSODBCINI=" + path("fifo")} << defaults;
    // iODBC falls back to ~/.odbc.ini only when $ODBCINI cannot be read.
    QTest::newRow("iODBC, ~/.odbc.ini a FIFO")
        << iodbc << QStringList{"ODBCINI=" + path("absent.ini"), "HOME=" + path("fifo-home")}
        << defaults;
    QTest::newRow("iODBC, ~/.odbc.ini a FIFO that it does not read")
        << iodbc << QStringList{"HOME=" + path("fifo-home")} << shown("/iodbc/system", 4);
    // A link to a regular file is that file (whose section x hides the system's).
    QTest::newRow("unixODBC, link to a file")
        << unixodbc << QStringList{"ODBCINI=" + path("link-to-file")} << shown("/linked", 4);
}

// A profile file that is a device, a FIFO or a directory would block the installer or keep it
// reading for ever: the defaults apply instead, and the host goes on.
void HostProcesses::profile_that_is_not_a_file()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, environment);
    QFETCH(QByteArray, output);
    expect_shown(steps, environment, output);
}

QTEST_APPLESS_MAIN(HostProcesses)
#include "tst_host_processes.moc"
