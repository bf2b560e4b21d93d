// Where Qt would abort, exit, crash or wait for ever as its application object starts, every
// host refuses at once instead: the extension (100), dsn-setup (exit 2) and the driver's setup
// library (FALSE, error 11). Qt tries the platforms in order, and the first one whose plugin
// loads and whose server is there decides; so one that cannot run must not be passed over for a
// later one that could. Run against a real Xvfb and sockets that misbehave.
#include "support/child_environment.h"
#include "support/display_servers.h"
#include "support/files.h"

#include <QDir>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

enum Host { extension = 1, dsn_setup = 2, setup_library = 4 };
using Hosts = int;

struct Run
{
    bool finished = false;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    QByteArray out;
    QByteArray err;
};

// Waits longer than the platform check's own limit of a few seconds; a host still running then
// would never end.
Run run(const QString &program, const QStringList &arguments, const QStringList &environment)
{
    QProcess process;
    process.setProcessEnvironment(child_environment(environment));
    process.start(program, arguments);
    Run result;
    result.finished = process.waitForFinished(20000);
    if (!result.finished) {
        process.kill();
        process.waitForFinished();
    }
    result.status = process.exitStatus();
    result.code = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

// Only the variables a row sets count.
const QStringList clear =
    display_variables + QStringList{"QT_PLUGIN_PATH", "QT_QPA_PLATFORM_PLUGIN_PATH"};

} // namespace

Q_DECLARE_METATYPE(Hosts)

class PlatformHosts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void refused_data();
    void refused();
    void started_data();
    void started();
    void setup_library_from_a_worker();

private:
    // A copy of Qt's X plugin that names a library nobody has: its plugin data is intact.
    QString plugin_needing_a_missing_library();

    QString authority_written()
    {
        const QString path = files.filePath("authority");
        return write_x_authority(path) ? path : QString();
    }

    QTemporaryDir files;
    XServer x_server;
    XServer x_server_with_cookie{authority_written()};
    FakeDisplayServer x_closes{FakeDisplayServer::Protocol::x,
                               FakeDisplayServer::Behaviour::closes};
    FakeDisplayServer x_silent{FakeDisplayServer::Protocol::x,
                               FakeDisplayServer::Behaviour::silent};
    FakeDisplayServer wayland_closes{FakeDisplayServer::Protocol::wayland,
                                     FakeDisplayServer::Behaviour::closes};
    FakeDisplayServer wayland_silent{FakeDisplayServer::Protocol::wayland,
                                     FakeDisplayServer::Behaviour::silent};
    FakeDisplayServer x_full{FakeDisplayServer::Protocol::x, FakeDisplayServer::Behaviour::full};
    FakeDisplayServer wayland_full{FakeDisplayServer::Protocol::wayland,
                                   FakeDisplayServer::Behaviour::full};
    FakeDisplayServer wayland_no_globals{FakeDisplayServer::Protocol::wayland,
                                         FakeDisplayServer::Behaviour::no_globals};
};

void PlatformHosts::initTestCase()
{
    QVERIFY(files.isValid());
    QVERIFY2(!x_server.display().isEmpty(), "Xvfb did not start");
    QVERIFY2(!x_server_with_cookie.display().isEmpty(), "Xvfb with a cookie did not start");
    for (const FakeDisplayServer *fake : {&x_closes, &x_silent, &x_full, &wayland_closes,
                                          &wayland_silent, &wayland_full, &wayland_no_globals})
        QVERIFY(!fake->display().isEmpty());
}

QString PlatformHosts::plugin_needing_a_missing_library()
{
    const QString folder = files.filePath("broken-plugins/platforms");
    if (QFile::exists(folder + "/libqxcb.so"))
        return files.filePath("broken-plugins");
    QDir().mkpath(folder);
    QByteArray plugin =
        read_file(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms/libqxcb.so");
    // The same length, so that every offset in the file stays right.
    const QByteArray needed = "libQt6XcbQpa.so.6";
    if (!plugin.contains(needed))
        return {};
    plugin.replace(needed, "libQt6XcbQpX.so.6");
    write_file(folder + "/libqxcb.so", plugin);
    return files.filePath("broken-plugins");
}

void PlatformHosts::refused_data()
{
    QTest::addColumn<QStringList>("environment"); // NAME=value to set, NAME alone to remove
    QTest::addColumn<Hosts>("hosts");

    const Hosts every = extension | dsn_setup | setup_library;
    const QString live_x = "DISPLAY=" + x_server.display();
    const QStringList on_x = clear + QStringList{live_x};

    // A platform first that cannot be asked beforehand: Qt takes it and never gets to X.
    for (const char *platforms : {"eglfs;xcb", "EGLFS:x=1;XCB", "minimalegl;xcb", "linuxfb;xcb",
                                  "vnc;xcb", "vkkhrdisplay;xcb"})
        QTest::newRow(platforms) << on_x +
                                        QStringList{QStringLiteral("QT_QPA_PLATFORM=") + platforms}
                                 << every;

    QTest::newRow("a screen the X server does not have")
        << clear + QStringList{live_x + ".5"} << every;
    QTest::newRow("X plugin whose library is missing")
        << on_x + QStringList{"QT_PLUGIN_PATH=" + plugin_needing_a_missing_library()} << every;
    QTest::newRow("X server that wants a cookie, none shown")
        << clear + QStringList{"DISPLAY=" + x_server_with_cookie.display(),
                               "XAUTHORITY=" + files.filePath("no-authority")}
        << every;
    QTest::newRow("X server that accepts and closes")
        << clear + QStringList{"DISPLAY=" + x_closes.display()} << every;
    // Qt would go on to offscreen, unless libxcb's write to the closed socket raised SIGPIPE.
    QTest::newRow("X server that accepts and closes, offscreen after it")
        << clear + QStringList{"DISPLAY=" + x_closes.display(), "QT_QPA_PLATFORM=xcb;offscreen"}
        << every;
    QTest::newRow("X server that never answers")
        << clear + QStringList{"DISPLAY=" + x_silent.display()} << every;
    // Qt takes Wayland once it connects, and never gets to the live X server.
    QTest::newRow("compositor that accepts and closes")
        << on_x + QStringList{"WAYLAND_DISPLAY=" + wayland_closes.display()} << every;
    QTest::newRow("compositor that offers no globals")
        << on_x + QStringList{"WAYLAND_DISPLAY=" + wayland_no_globals.display()} << every;
    QTest::newRow("compositor that never answers")
        << on_x + QStringList{"WAYLAND_DISPLAY=" + wayland_silent.display()} << every;
    QTest::newRow("X server that accepts no more connections")
        << clear + QStringList{"DISPLAY=" + x_full.display()} << every;
    QTest::newRow("compositor that accepts no more connections")
        << on_x + QStringList{"WAYLAND_DISPLAY=" + wayland_full.display()} << every;
    QTest::newRow("WAYLAND_SOCKET without its descriptor")
        << clear + QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_SOCKET=987"} << every;

    // Only the setup library refuses these: the extension and dsn-setup are driven there by
    // programs. In any case, and also when X comes first but finds no display (Qt then goes on).
    for (const char *platforms :
         {"OFFSCREEN", "Offscreen", "MINIMAL", "offscreen", "xcb;offscreen", "wayland;Minimal"})
        QTest::newRow(qPrintable(QStringLiteral("unseen: ") + platforms))
            << clear + QStringList{QStringLiteral("QT_QPA_PLATFORM=") + platforms}
            << Hosts(setup_library);
    QTest::newRow("unseen: offscreen after a screen the X server does not have")
        << clear + QStringList{live_x + ".5", "QT_QPA_PLATFORM=xcb;offscreen"}
        << Hosts(setup_library);
}

void PlatformHosts::refused()
{
    QFETCH(QStringList, environment);
    QFETCH(Hosts, hosts);

    if (hosts & extension) {
        const Run probe = run(QStringLiteral(EXTENSION_PROBE_PATH), {"no-app"}, environment);
        QVERIFY2(probe.finished, "the extension's host hung");
        QVERIFY2(probe.status == QProcess::NormalExit, probe.err.constData());
        QVERIFY2(probe.code == 0, probe.err.constData());
        QCOMPARE(probe.out, QByteArray("result=100 pairs=0\n"));
    }
    if (hosts & dsn_setup) {
        const Run dsn = run(QStringLiteral(DSN_SETUP_PATH), {"--dsn", "x"}, environment);
        QVERIFY2(dsn.finished, "dsn-setup hung");
        QVERIFY2(dsn.status == QProcess::NormalExit, dsn.err.constData());
        QVERIFY2(dsn.code == 2, dsn.err.constData());
        QVERIFY2(dsn.err.contains("dsn-setup: no display to show the dialog on: "),
                 dsn.err.constData());
    }
#ifdef CONFIG_DATA_SOURCE_PATH
    if (hosts & setup_library) {
        const Run setup = run(QStringLiteral(CONFIG_DATA_SOURCE_PATH),
                              {"--window", "--direct", QStringLiteral(SETUP_LIBRARY_PATH), "1",
                               "Quillbay ZET", "DSN=probe"},
                              environment);
        QVERIFY2(setup.finished, "the installer's call hung");
        QVERIFY2(setup.status == QProcess::NormalExit, setup.err.constData());
        QVERIFY2(setup.out.startsWith("FALSE 11 "), setup.out + setup.err);
    }
#endif
}

void PlatformHosts::started_data()
{
    QTest::addColumn<QStringList>("environment");

    const QString live_x = "DISPLAY=" + x_server.display();
    const QString offscreen_after_x = "QT_QPA_PLATFORM=xcb;offscreen";
    // The check asks the server without a cookie first: any answer counts, a refusal too.
    QTest::newRow("X server that wants a cookie, shown")
        << clear + QStringList{"DISPLAY=" + x_server_with_cookie.display(),
                               "XAUTHORITY=" + files.filePath("authority")};
    // Where Qt goes on past X, the next platform starts.
    QTest::newRow("a screen the X server does not have, offscreen after it")
        << clear + QStringList{live_x + ".5", offscreen_after_x};
    QTest::newRow("X plugin whose library is missing, offscreen after it")
        << clear + QStringList{live_x, offscreen_after_x,
                               "QT_PLUGIN_PATH=" + plugin_needing_a_missing_library()};
    // Qt tries that folder's plugin alone first, then its own folders.
    QTest::newRow("X plugin whose library is missing, in QT_QPA_PLATFORM_PLUGIN_PATH")
        << clear + QStringList{live_x, "QT_QPA_PLATFORM_PLUGIN_PATH=" +
                                           plugin_needing_a_missing_library() + "/platforms"};
}

// Not too careful: where Qt would start a platform, the dialog shows (OK, then Escape).
void PlatformHosts::started()
{
    QFETCH(QStringList, environment);
    const Run probe = run(QStringLiteral(EXTENSION_PROBE_PATH), {"own-app"}, environment);
    QVERIFY2(probe.finished, "the extension's host hung");
    QVERIFY2(probe.status == QProcess::NormalExit, probe.err.constData());
    QVERIFY2(probe.code == 0, probe.err.constData());
    QCOMPARE(probe.out,
             QByteArray("result=0 pairs=10\nresult=100 pairs=0\napplication destroyed\n"));
}

// Before any call on the main thread there is no application object, and a worker cannot
// build one: the message says that, not "no display".
void PlatformHosts::setup_library_from_a_worker()
{
#ifdef CONFIG_DATA_SOURCE_PATH
    const Run setup = run(QStringLiteral(CONFIG_DATA_SOURCE_PATH),
                          {"--worker", "--window", "--direct", QStringLiteral(SETUP_LIBRARY_PATH),
                           "1", "Quillbay ZET", "DSN=probe"},
                          clear + QStringList{"DISPLAY=" + x_server.display()});
    QVERIFY2(setup.finished, "the installer's call hung");
    QVERIFY2(setup.status == QProcess::NormalExit, setup.err.constData());
    QVERIFY2(setup.out.startsWith("FALSE 11 ") && setup.out.contains("main thread"),
             setup.out + setup.err);
#else
    QSKIP("the installers' callers are not built with the sanitizers");
#endif
}

QTEST_GUILESS_MAIN(PlatformHosts)
#include "tst_platform_hosts.moc"
