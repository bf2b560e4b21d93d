// Hosts in processes of their own: with and without an application object, unloading the
// extension, and places where no dialog can run. Each must end cleanly at exit.
#include "support/child_environment.h"

#include <QProcess>
#include <QTest>

class HostProcesses : public QObject
{
    Q_OBJECT

private slots:
    void scenario_data();
    void scenario();
};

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

QTEST_APPLESS_MAIN(HostProcesses)
#include "tst_host_processes.moc"
