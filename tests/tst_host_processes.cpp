// Hosts in processes of their own: with and without an application object, unloading the
// extension, calls from a worker thread, the platforms Qt can and cannot start (on a real X
// server and a real Wayland compositor), and hosts with an ODBC installer of their own. Each must
// end cleanly at exit: where Qt could not start a platform, building its application object
// would abort the host.
#include "support/child_environment.h"
#include "support/display_servers.h"
#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

namespace {

struct ProbeRun
{
    bool finished;
    QProcess::ExitStatus status;
    int exit_code;
    QByteArray out;
    QByteArray err;
};

// environment: NAME=value to set, NAME alone to remove.
ProbeRun run_probe(const QString &program, const QString &mode, const QStringList &environment,
                   const QStringList &arguments = {})
{
    QProcess probe;
    probe.setProcessEnvironment(child_environment(environment));
    probe.start(program, QStringList{mode} + arguments);
    const bool finished = probe.waitForFinished(60000);
    return {finished, probe.exitStatus(), probe.exitCode(), probe.readAllStandardOutput(),
            probe.readAllStandardError()};
}

const QByteArray ok_then_escape = "result=0 pairs=10\nresult=100 pairs=0\n";
const QByteArray no_data = "result=100 pairs=0\n";
// Only the platform variables a row sets count.
const QStringList clear{"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"};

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
    void moved_plugin_folder_data();
    void moved_plugin_folder();
    void host_locale_data();
    void host_locale();
    void keys_in_every_locale_data();
    void keys_in_every_locale();

private:
    // Runs the probe's "shown" steps under the installers' profile files, changed by environment,
    // and compares what it printed; a probe that does not end within a bounded wait fails.
    void expect_shown(const QStringList &steps, const QStringList &environment,
                      const QByteArray &output);
    QString path(const QString &name) const { return files.filePath(name); }

    // The German locale, built from the system's locale sources into the folder LOCPATH names,
    // so that the machine's own set of locales does not matter.
    bool german_locale_built = false;
    // Turkish and Azeri, whose case rules have a dotless i.
    bool turkic_locales_built = false;

    QTemporaryDir files;
    XServer x_server;
    WaylandCompositor compositor;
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
    write_file(path("nul.ini"), QByteArray("[x]\nschema_path = /before-nul\n[y]\na = b\0c\n", 42));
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
    QVERIFY2(!x_server.display().isEmpty(), "Xvfb did not start");
    QVERIFY2(compositor.running(), compositor.log().constData());

    QVERIFY(QDir(files.path()).mkpath("locales"));
    QProcess localedef;
    localedef.start("localedef", {"-i", "de_DE", "-f", "UTF-8", path("locales/de_DE.UTF-8")});
    german_locale_built = localedef.waitForFinished(60000) &&
                          localedef.exitStatus() == QProcess::NormalExit &&
                          localedef.exitCode() == 0;
    turkic_locales_built = true;
    for (const QStringList &arguments :
         {QStringList{"-i", "tr_TR", "-f", "UTF-8", path("locales/tr_TR.UTF-8")},
          QStringList{"-i", "tr_TR", "-f", "ISO-8859-9", path("locales/tr_TR.ISO-8859-9")},
          QStringList{"-i", "az_AZ", "-f", "UTF-8", path("locales/az_AZ.UTF-8")}}) {
        localedef.start("localedef", arguments);
        turkic_locales_built = turkic_locales_built && localedef.waitForFinished(60000) &&
                               localedef.exitStatus() == QProcess::NormalExit &&
                               localedef.exitCode() == 0;
    }
    write_file(path("capitals.ini"),
               "[x]\nSCHEMA_PATH = /capitals\nSORT_MEM_SIZE = 1000\nRS_MEM_SIZE = 600\n");
}

void HostProcesses::scenario_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("environment"); // NAME=value to set, NAME alone to remove
    QTest::addColumn<QByteArray>("output");

    const QStringList offscreen{"QT_QPA_PLATFORM=offscreen"};
    const QStringList no_display{"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};
    const QStringList dead_display{"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY=:1999"};
    const QByteArray ok_escape_destroyed = ok_then_escape + "application destroyed\n";
    // A Wayland client needs its runtime folder.
    const QString live_x = "DISPLAY=" + x_server.display();
    const QString no_compositor = "WAYLAND_DISPLAY=no-compositor";
    const QStringList live_wayland{"WAYLAND_DISPLAY=" + compositor.socket_name(),
                                   "XDG_RUNTIME_DIR=" + compositor.runtime_dir()};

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

    QTest::newRow("worker thread first, then the main thread")
        << "worker-first" << offscreen
        << QByteArray("result=100 pairs=0\nresult=0 pairs=10\nresult=100 pairs=0\n"
                      "application destroyed\n");

    // Where no platform can start, the call returns 100 instead of Qt aborting the host.
    QTest::newRow("WAYLAND_DISPLAY without a compositor")
        << "no-app" << clear + QStringList{no_compositor} << no_data;
    QTest::newRow("Wayland session without a compositor")
        << "no-app" << clear + QStringList{"XDG_SESSION_TYPE=wayland"} << no_data;
    QTest::newRow("xcb without DISPLAY")
        << "no-app" << clear + QStringList{"QT_QPA_PLATFORM=xcb"} << no_data;
    QTest::newRow("misspelt platform, live X server")
        << "no-app" << clear + QStringList{"QT_QPA_PLATFORM=xbc", live_x} << no_data;
    QTest::newRow("space before the name, live X server")
        << "no-app" << clear + QStringList{"QT_QPA_PLATFORM= xcb", live_x} << no_data;
    QTest::newRow("wayland;xcb, neither answers")
        << "no-app" << clear + QStringList{"QT_QPA_PLATFORM=wayland;xcb", no_compositor} << no_data;
    QTest::newRow("platform that needs a device")
        << "no-app" << clear + QStringList{"QT_QPA_PLATFORM=eglfs"} << no_data;

    // Where one can, the dialog shows and works.
    QTest::newRow("wayland;offscreen, no compositor")
        << "own-app" << clear + QStringList{"QT_QPA_PLATFORM=wayland;offscreen", no_compositor}
        << ok_escape_destroyed;
    QTest::newRow("name in capitals, with options")
        << "own-app" << clear + QStringList{"QT_QPA_PLATFORM=;Offscreen:nofonts"}
        << ok_escape_destroyed;
    QTest::newRow("live X server")
        << "own-app" << clear + QStringList{live_x} << ok_escape_destroyed;
    QTest::newRow("xcb in capitals, live X server")
        << "own-app" << clear + QStringList{"QT_QPA_PLATFORM=XCB", live_x} << ok_escape_destroyed;
    QTest::newRow("WAYLAND_DISPLAY without a compositor, live X server")
        << "own-app" << clear + QStringList{no_compositor, live_x} << ok_escape_destroyed;
    QTest::newRow("Wayland compositor, only WAYLAND_DISPLAY")
        << "own-app" << clear + live_wayland << ok_escape_destroyed;
    QTest::newRow("wayland-egl on the compositor")
        << "own-app" << clear + live_wayland + QStringList{"QT_QPA_PLATFORM=wayland-egl"}
        << ok_escape_destroyed;
}

void HostProcesses::scenario()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, environment);
    QFETCH(QByteArray, output);

    const ProbeRun run = run_probe(QStringLiteral(EXTENSION_PROBE_PATH), mode, environment);
    QVERIFY(run.finished);
    QVERIFY2(run.status == QProcess::NormalExit, run.err.constData());
    QVERIFY2(run.exit_code == 0, run.err.constData());
    QCOMPARE(run.out, output);
}

// A qt.conf beside the program moves Qt's own plugin folder: the way to see a live X server
// where Qt's platform plugins are not installed.
void HostProcesses::moved_plugin_folder_data()
{
    QTest::addColumn<QByteArray>("qt_conf");
    QTest::addColumn<QStringList>("plugins"); // put in the moved folder's platforms/
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QByteArray>("output");

    const QString xcb = QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms/libqxcb.so";
    QTest::newRow("no platform plugin")
        << QByteArray("[Paths]\nPlugins=plugins\n") << QStringList{} << "no-app" << no_data;
    QTest::newRow("X plugin, folder relative to the prefix")
        << QByteArray("[Paths]\nPrefix=prefix/..\nPlugins=./plugins\n") << QStringList{xcb}
        << "own-app" << ok_then_escape + "application destroyed\n";
}

void HostProcesses::moved_plugin_folder()
{
    QFETCH(QByteArray, qt_conf);
    QFETCH(QStringList, plugins);
    QFETCH(QString, mode);
    QFETCH(QByteArray, output);

    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkpath("plugins/platforms"));
    QVERIFY(QDir(folder.path()).mkpath("prefix"));
    for (const QString &plugin : plugins)
        QVERIFY(QFile::copy(plugin,
                            folder.filePath("plugins/platforms/" + QFileInfo(plugin).fileName())));
    QFile conf(folder.filePath("qt.conf"));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write(qt_conf);
    conf.close();
    const QString program = folder.filePath("extension_probe");
    QVERIFY(QFile::copy(QStringLiteral(EXTENSION_PROBE_PATH), program));

    const ProbeRun run =
        run_probe(program, mode, clear + QStringList{"DISPLAY=" + x_server.display()});
    QVERIFY(run.finished);
    QVERIFY2(run.status == QProcess::NormalExit, run.err.constData());
    QVERIFY2(run.exit_code == 0, run.err.constData());
    QCOMPARE(run.out, output);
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
    // iODBC's reader loops for ever on a NUL byte, wherever it is; unixODBC's reads past it.
    QTest::newRow("iODBC, a NUL byte in the user's file")
        << iodbc << QStringList{"ODBCINI=" + path("nul.ini")} << defaults;
    QTest::newRow("iODBC, a NUL byte in the system's file")
        << iodbc << QStringList{"SYSODBCINI=" + path("nul.ini")} << defaults;
    QTest::newRow("unixODBC, a NUL byte")
        << unixodbc << QStringList{"ODBCINI=" + path("nul.ini")} << shown("/before-nul", 4);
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

void HostProcesses::host_locale_data()
{
    QTest::addColumn<QStringList>("host_sets"); // CATEGORY=NAME, in order; empty: the environment's
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QByteArray>("host_locale"); // what the host's C locale gives, before and after

    const QStringList offscreen{"QT_QPA_PLATFORM=offscreen"};
    const QStringList gtk3_on_x =
        clear +
        QStringList{"DISPLAY=" + x_server.display(), "QT_QPA_PLATFORMTHEME=gtk3", "NO_AT_BRIDGE=1"};
    const QByteArray german = "de_DE.UTF-8 3,25 300 global";
    const QByteArray numbers_in_c =
        "LC_CTYPE=de_DE.UTF-8;LC_NUMERIC=C;LC_TIME=de_DE.UTF-8;LC_COLLATE=de_DE.UTF-8;"
        "LC_MONETARY=de_DE.UTF-8;LC_MESSAGES=de_DE.UTF-8;LC_PAPER=de_DE.UTF-8;"
        "LC_NAME=de_DE.UTF-8;LC_ADDRESS=de_DE.UTF-8;LC_TELEPHONE=de_DE.UTF-8;"
        "LC_MEASUREMENT=de_DE.UTF-8;LC_IDENTIFICATION=de_DE.UTF-8 3.25 325 global";

    QTest::newRow("never set") << QStringList{} << offscreen << QByteArray("C 3.25 325 global");
    QTest::newRow("the environment's") << QStringList{"LC_ALL="} << offscreen << german;
    QTest::newRow("the environment's, numbers in C")
        << QStringList{"LC_ALL=", "LC_NUMERIC=C"} << offscreen << numbers_in_c;
    // GTK sets the locale too as Qt's GTK 3 theme starts it (here without its accessibility
    // bridge, whose allocations live until exit).
    QTest::newRow("never set, GTK 3 theme on X")
        << QStringList{} << gtk3_on_x << QByteArray("C 3.25 325 global");
    QTest::newRow("numbers in C, GTK 3 theme on X")
        << QStringList{"LC_ALL=", "LC_NUMERIC=C"} << gtk3_on_x << numbers_in_c;
}

// The C locale is the host's: a call that builds the application object leaves it as it was,
// while the dialog still speaks and writes numbers in the user's language.
void HostProcesses::host_locale()
{
    QFETCH(QStringList, host_sets);
    QFETCH(QStringList, environment);
    QFETCH(QByteArray, host_locale);
    QVERIFY2(german_locale_built, "localedef could not build de_DE.UTF-8 (package locales)");

    const ProbeRun run =
        run_probe(QStringLiteral(EXTENSION_PROBE_PATH), "locale",
                  environment + QStringList{"LOCPATH=" + path("locales"), "LANGUAGE", "LC_ALL",
                                            "LC_MESSAGES", "LC_NUMERIC", "LANG=de_DE.UTF-8"},
                  host_sets);
    QVERIFY(run.finished);
    QVERIFY2(run.status == QProcess::NormalExit, run.err.constData());
    QVERIFY2(run.exit_code == 0, run.err.constData());
    const QByteArray host = "host " + host_locale + "\n";
    QCOMPARE(run.out, host + "shown Quillbay-DSN-Einrichtung|3,25\n" + host);
}

void HostProcesses::keys_in_every_locale_data()
{
    QTest::addColumn<QString>("installer");
    QTest::addColumn<QString>("locale");

    for (const char *installer : {"libodbcinst.so.2", "libiodbcinst.so.2"}) {
        for (const char *locale : {"C", "tr_TR.UTF-8", "tr_TR.ISO-8859-9", "az_AZ.UTF-8"})
            QTest::addRow("%s, %s", installer, locale) << installer << locale;
    }
}

// Keys stored in capitals are the settings' keys in every locale of the host: in Turkish, whose
// capital of i is İ, the installers' own comparison would miss them.
void HostProcesses::keys_in_every_locale()
{
    QFETCH(QString, installer);
    QFETCH(QString, locale);
    QVERIFY2(turkic_locales_built,
             "localedef could not build the Turkic locales (package locales)");
    expect_shown({"load=" + installer, "setlocale=" + locale, "call"},
                 {"LOCPATH=" + path("locales"), "ODBCINI=" + path("capitals.ini")},
                 "shown /capitals|||| 1000 600\n");
}

QTEST_APPLESS_MAIN(HostProcesses)
#include "tst_host_processes.moc"
