// Where Qt looks for its platform plugins, and whether one is there.
#pragma once

#include <QPluginLoader>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

namespace toolkit {

// The folders Qt searches for platform plugins, in its order: QT_QPA_PLATFORM_PLUGIN_PATH
// itself, then the "platforms" folder below each entry of QT_PLUGIN_PATH, below Qt's own plugin
// folder (which a qt.conf can move) and beside the program.
QStringList platform_plugin_folders();

// The platform plugins in the folders, read and loaded as Qt reads and loads them, and kept so
// while the object lives: Qt's own start meanwhile finds the plugin data of each file read in its
// cache, and the plugin loaded, and does neither a second time.
class PlatformPlugins
{
public:
    explicit PlatformPlugins(QStringList folders);
    ~PlatformPlugins();
    PlatformPlugins(const PlatformPlugins &) = delete;
    PlatformPlugins &operator=(const PlatformPlugins &) = delete;

    // Whether one of the folders holds a plugin that this Qt would load for the platform key
    // (case does not matter, as for Qt): a library whose plugin data names the key, built for
    // this Qt.
    bool has(const QString &key);
    // Whether the plugin Qt would take for the key is there and loads: a library whose own
    // libraries are missing is one Qt fails to load, and then it goes on to the next platform.
    bool loads(const QString &key);

private:
    struct Found
    {
        bool found = false;
        QString file; // empty for a plugin linked into the program
    };
    Found find(const QString &key, int first_folder);
    QString plugin_in_folder(const QString &folder, const QString &key);
    bool library_loads(const QString &file);

    const QStringList folders_;
    std::map<QString, std::unique_ptr<QPluginLoader>> read_; // by file
    std::vector<std::unique_ptr<void, int (*)(void *)>> loaded_;
};

// One question each, nothing kept.
bool has_platform_plugin(const QString &key, const QStringList &folders);
bool platform_plugin_loads(const QString &key, const QStringList &folders);

} // namespace toolkit
