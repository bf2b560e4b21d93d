// Where the platform check looks for Qt's platform plugins, and what counts as one: a library
// whose plugin data names the platform, whatever its file is called, as Qt finds them, and that
// loads. A live display with no plugin installed is one of these folders without the
// platform's plugin. And how QT_QPA_PLATFORM reads.
#include "toolkit/platform_choice/platform_plugins.h"
#include "toolkit/platform_choice/qt_platform_names.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTest>

class PlatformPlugins : public QObject
{
    Q_OBJECT

private slots:
    void lookup_data();
    void lookup();
    void folders_in_qt_order();
    void loads_data();
    void loads();
    void reading_qt_qpa_platform_data();
    void reading_qt_qpa_platform();
};

void PlatformPlugins::lookup_data()
{
    // NAME=SOURCE: a copy of SOURCE in the folder, or a text file for an empty SOURCE; no
    // files: Qt's own folders.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("found");

    const QString plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath);
    const QString xcb = "=" + plugins + "/platforms/libqxcb.so";
    // clang-format off
    QTest::newRow("Qt's own folders: xcb") << QStringList{} << "xcb" << true;
    QTest::newRow("Qt's own folders: case") << QStringList{} << "XCB" << true;
    QTest::newRow("Qt's own folders: wayland, from another file name") << QStringList{} << "wayland" << true;
    QTest::newRow("Qt's own folders: offscreen") << QStringList{} << "offscreen" << true;
    QTest::newRow("Qt's own folders: misspelt") << QStringList{} << "xbc" << false;
    QTest::newRow("Qt's own folders: a space is part of the name") << QStringList{} << " xcb" << false;
    QTest::newRow("no plugin installed") << QStringList{"README="} << "xcb" << false;
    QTest::newRow("plugin under another name") << QStringList{"libqrenamed.so" + xcb} << "xcb" << true;
    QTest::newRow("plugin under a name Qt does not load") << QStringList{"qxcb.plugin" + xcb} << "xcb" << false;
    QTest::newRow("plugin of another platform") << QStringList{"libqxcb.so" + xcb} << "wayland" << false;
    QTest::newRow("library that is no plugin") << QStringList{"libqxcb.so=" QBZETEXT_LIBRARY_PATH} << "xcb" << false;
    QTest::newRow("text file under the plugin's name") << QStringList{"libqxcb.so="} << "xcb" << false;
    QTest::newRow("plugin of another kind") << QStringList{"libqgif.so=" + plugins + "/imageformats/libqgif.so"} << "gif" << false;
    // clang-format on
}

void PlatformPlugins::lookup()
{
    QFETCH(QStringList, files);
    QFETCH(QString, key);
    QFETCH(bool, found);

    if (files.isEmpty()) {
        QCOMPARE(toolkit::has_platform_plugin(key, toolkit::platform_plugin_folders()), found);
        return;
    }
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const QString &file : files) {
        const QString name = file.section(QLatin1Char('='), 0, 0);
        const QString source = file.section(QLatin1Char('='), 1);
        if (source.isEmpty()) {
            QFile text(folder.filePath(name));
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write("not a library\n");
        } else {
            QVERIFY2(QFile::copy(source, folder.filePath(name)), qPrintable(source));
        }
    }
    QCOMPARE(toolkit::has_platform_plugin(key, {folder.path()}), found);
}

void PlatformPlugins::folders_in_qt_order()
{
    qputenv("QT_QPA_PLATFORM_PLUGIN_PATH", "/chosen");
    qputenv("QT_PLUGIN_PATH", "/first::/second");
    const QStringList folders = toolkit::platform_plugin_folders();
    qunsetenv("QT_QPA_PLATFORM_PLUGIN_PATH");
    qunsetenv("QT_PLUGIN_PATH");
    const QString program_folder = QCoreApplication::applicationDirPath();
    QCOMPARE(folders, QStringList({"/chosen", "/first/platforms", "/second/platforms",
                                   QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms",
                                   program_folder + "/platforms"}));
}

void PlatformPlugins::loads_data()
{
    QTest::addColumn<bool>("needs_missing_library"); // the copy of Qt's X plugin in the folder
    QTest::addColumn<QByteArray>("variable");        // that names the folder
    QTest::addColumn<bool>("loads");

    QTest::newRow("copy, QT_PLUGIN_PATH") << false << QByteArray("QT_PLUGIN_PATH") << true;
    QTest::newRow("library missing, QT_PLUGIN_PATH")
        << true << QByteArray("QT_PLUGIN_PATH") << false;
    // Qt tries that folder's plugin alone first, and then its own.
    QTest::newRow("library missing, QT_QPA_PLATFORM_PLUGIN_PATH")
        << true << QByteArray("QT_QPA_PLATFORM_PLUGIN_PATH") << true;
}

// The copy names a library that does not exist in place of Qt's X support library: its plugin
// data is intact, and only loading it tells.
void PlatformPlugins::loads()
{
    QFETCH(bool, needs_missing_library);
    QFETCH(QByteArray, variable);
    QFETCH(bool, loads);

    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkpath("platforms"));
    QFile original(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms/libqxcb.so");
    QVERIFY(original.open(QIODevice::ReadOnly));
    QByteArray plugin = original.readAll();
    if (needs_missing_library) {
        QVERIFY(plugin.contains("libQt6XcbQpa.so.6"));
        plugin.replace("libQt6XcbQpa.so.6", "libQt6XcbQpX.so.6"); // the same length
    }
    QFile copy(folder.filePath("platforms/libqxcb.so"));
    QVERIFY(copy.open(QIODevice::WriteOnly) && copy.write(plugin) == plugin.size());
    copy.close();

    const bool direct = variable == "QT_QPA_PLATFORM_PLUGIN_PATH";
    qputenv(variable.constData(),
            QFile::encodeName(direct ? folder.filePath("platforms") : folder.path()));
    const QStringList folders = toolkit::platform_plugin_folders();
    const bool loaded = toolkit::platform_plugin_loads("xcb", folders);
    qunsetenv(variable.constData());
    QVERIFY(toolkit::has_platform_plugin("xcb", {folders.first()}));
    QCOMPARE(loaded, loads);
}

void PlatformPlugins::reading_qt_qpa_platform_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QStringList>("platforms");

    // clang-format off
    QTest::newRow("one") << QByteArray("xcb") << QStringList{"xcb"};
    QTest::newRow("a list, in order") << QByteArray("wayland;xcb") << QStringList{"wayland", "xcb"};
    QTest::newRow("any case, with options") << QByteArray("EGLFS:x=1;XCB") << QStringList{"eglfs", "xcb"};
    QTest::newRow("empty parts skipped") << QByteArray(";;:xcb:;Offscreen::nofonts;") << QStringList{"xcb", "offscreen"};
    QTest::newRow("spaces kept") << QByteArray(" xcb ; wayland") << QStringList{" xcb ", " wayland"};
    QTest::newRow("nothing") << QByteArray(";:;") << QStringList{};
    // clang-format on
}

void PlatformPlugins::reading_qt_qpa_platform()
{
    QFETCH(QByteArray, value);
    QFETCH(QStringList, platforms);
    QStringList read;
    for (const std::string &name : toolkit::requested_platforms(value.toStdString()))
        read << QString::fromStdString(name);
    QCOMPARE(read, platforms);
}

QTEST_GUILESS_MAIN(PlatformPlugins)
#include "tst_platform_plugins.moc"
