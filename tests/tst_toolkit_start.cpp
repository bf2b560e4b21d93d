// A host with a message handler of its own and no application object, as the extension and the
// setup library meet one, where XDG_RUNTIME_DIR is unset (as for root, under su or setpriv): the
// application object the library builds starts without Qt's notice about it, every other message
// reaches the host's handler, and the handler stays the host's, so that the host's own use of Qt
// afterwards says what Qt says.
#include "toolkit/application.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <utility>
#include <vector>

namespace {

std::vector<std::pair<QtMsgType, QString>> heard;

void host_handler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    heard.emplace_back(type, message);
}

bool heard_notice()
{
    for (const auto &[type, message] : heard)
        if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
            return true;
    return false;
}

} // namespace

class ToolkitStart : public QObject
{
    Q_OBJECT

private slots:
    void host_handler_hears_the_rest();
};

void ToolkitStart::host_handler_hears_the_rest()
{
    QVERIFY(!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"));
    // Qt's runtime folder falls back to one in the temporary folder: here, not the machine's.
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    QVERIFY(!QCoreApplication::instance());

    // Asked first, so that what the host hears next comes from the object's start alone.
    const toolkit::QtPlatformChoice choice = toolkit::qt_platform_choice();
    QVERIFY(choice.can_start);
    qInstallMessageHandler(host_handler);
    QVERIFY(ensure_widget_application(choice));
    QVERIFY(qobject_cast<QApplication *>(QCoreApplication::instance()));
    QVERIFY2(!heard_notice(), "Qt's notice reached the host's handler as the object started");
    // The plugin loader's debug lines (QT_LOGGING_RULES) went to the host meanwhile.
    bool plugin_lines = false;
    for (const auto &[type, message] : heard)
        plugin_lines = plugin_lines || type == QtDebugMsg;
    QVERIFY2(plugin_lines, "no message of Qt's reached the host's handler as the object started");

    // Still the host's handler, which hears Qt's notice where the host's own code asks.
    heard.clear();
    QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QVERIFY(heard_notice());
    qWarning("the host's own warning");
    QCOMPARE(heard.back().second, QStringLiteral("the host's own warning"));
    QVERIFY(qInstallMessageHandler(nullptr) == &host_handler);
}

int main(int argc, char **argv)
{
    // No application object: the library under test builds it.
    ToolkitStart test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_toolkit_start.moc"
