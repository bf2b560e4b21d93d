// First calls in fresh hosts on an X server that resets when its last client leaves (a bare
// Xvfb, a kiosk's xinit): a client that connects while the server resets is dropped, and Qt,
// dropped so as it starts, ends the host. On a server slowed as on a loaded machine, the display
// check before Qt's start must leave it no moment without a client; where another client leaves
// just as the host connects, the check must wait the reset out, not take the server for one
// that cannot serve. Every host accepts its dialog: no run may crash, end without the dialog, or
// be refused.
#include "support/child_environment.h"
#include "support/display_servers.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <map>

namespace {

// A host a row runs, and what it prints when the dialog showed and was accepted.
struct Host
{
    QString program;
    QStringList arguments;
    QByteArray accepted;
};

// Enough first calls that, where the check leaves the server a moment without a client, some
// land in its reset: on the old check most did.
constexpr int runs = 20;

} // namespace

Q_DECLARE_METATYPE(Host)

class ResettingXServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void first_calls_data();
    void first_calls();

private:
    QTemporaryDir files;
    XServer x_server{{}, XServer::Resets::after_last_client};
    // Longer than every row together may take; the object stops it before.
    BusyProcessor busy{x_server.process_id(), std::chrono::seconds(240)};
};

void ResettingXServer::initTestCase()
{
    QVERIFY(files.isValid());
    QVERIFY2(!x_server.display().isEmpty(), "Xvfb did not start");
    QVERIFY2(busy.slowing(), "the X server could not be slowed");
}

void ResettingXServer::first_calls_data()
{
    QTest::addColumn<Host>("host");
    QTest::addColumn<bool>("while_another_leaves");

    // No application object: the extension builds it inside the call.
    const Host extension{QStringLiteral(EXTENSION_PROBE_PATH),
                         {"own-app"},
                         "result=0 pairs=10\nresult=100 pairs=0\napplication destroyed\n"};
    // dsn-setup asks, and builds the application object itself.
    const Host dsn_setup{
        QStringLiteral(DSN_SETUP_PATH), {"--dsn", "x", "--accept"}, "SCHEMA_PATH=\n"};
    QTest::newRow("the extension in a host of its own") << extension << false;
    QTest::newRow("dsn-setup --accept") << dsn_setup << false;
    // The reset comes from another client, as the host connects: the server, too busy to run
    // meanwhile, sees the other leave and the host come at once, and drops the host.
    QTest::newRow("the extension, as another client leaves") << extension << true;
    QTest::newRow("dsn-setup --accept, as another client leaves") << dsn_setup << true;
}

namespace {

struct Resumed
{
    XServer &server;
    ~Resumed() { server.resume(); }
};

} // namespace

void ResettingXServer::first_calls()
{
    QFETCH(Host, host);
    QFETCH(bool, while_another_leaves);
    const QStringList environment =
        display_variables +
        QStringList{"DISPLAY=" + x_server.display(), "ODBCINI=" + files.filePath("odbc.ini")};
    // What went wrong, counted by kind; the first message of each kind, for the report.
    std::map<QByteArray, int> failures;
    std::map<QByteArray, QByteArray> first_error;
    for (int run = 0; run < runs; ++run) {
        const Resumed resumed{x_server};
        if (while_another_leaves) {
            const XClient other(x_server.display());
            QVERIFY(other.let_in());
            x_server.pause();
        }
        QProcess process;
        process.setProcessEnvironment(child_environment(environment));
        process.start(host.program, host.arguments);
        if (while_another_leaves) {
            QElapsedTimer waited;
            waited.start();
            while (!x_server.client_waiting() && waited.elapsed() < 10000 &&
                   process.state() != QProcess::NotRunning)
                QThread::msleep(1);
            x_server.resume();
        }
        QByteArray failure;
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished();
            failure = "hung";
        } else if (process.exitStatus() != QProcess::NormalExit) {
            failure = "crashed";
        } else if (process.exitCode() != 0) {
            failure = "exit " + QByteArray::number(process.exitCode());
        }
        const QByteArray out = process.readAllStandardOutput();
        if (failure.isEmpty() && !out.startsWith(host.accepted))
            failure = "no dialog: " + out.left(40).replace('\n', ' ');
        if (failure.isEmpty())
            continue;
        if (!failures[failure]++)
            first_error[failure] = process.readAllStandardError().left(300);
    }
    QByteArray report;
    for (const auto &[failure, count] : failures)
        report += QByteArray::number(count) + " of " + QByteArray::number(runs) + " " + failure +
                  " (" + first_error[failure].trimmed() + "); ";
    QVERIFY2(failures.empty(), report.constData());
}

QTEST_GUILESS_MAIN(ResettingXServer)
#include "tst_resetting_x_server.moc"
