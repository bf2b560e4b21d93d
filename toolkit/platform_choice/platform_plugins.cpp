#include "platform_plugins.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QSettings>
#include <QStaticPlugin>

#include <dlfcn.h>

namespace toolkit {

namespace {

bool is_platform_plugin_for(const QJsonObject &plugin_data, const QString &key)
{
    if (plugin_data.value(QLatin1String("IID")).toString() !=
        QLatin1String("org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3"))
        return false;
    const QJsonArray keys = plugin_data.value(QLatin1String("MetaData"))
                                .toObject()
                                .value(QLatin1String("Keys"))
                                .toArray();
    for (const QJsonValue &named : keys)
        if (named.toString().compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Qt's own plugin folder as Qt finds it once the application object exists: a qt.conf
// (embedded, else qt6.conf or qt.conf beside the program) moves it; relative paths count from
// the program's folder (Prefix) and from the prefix (Plugins).
QString qt_plugin_folder(const QString &program_folder)
{
    const QString candidates[] = {QStringLiteral(":/qt/etc/qt.conf"),
                                  program_folder + QLatin1String("/qt6.conf"),
                                  program_folder + QLatin1String("/qt.conf")};
    for (const QString &file : candidates) {
        if (!QFile::exists(file))
            continue;
        QSettings conf(file, QSettings::IniFormat);
        conf.beginGroup(QStringLiteral("Paths"));
        const QDir prefix(
            QDir(program_folder)
                .absoluteFilePath(conf.value(QStringLiteral("Prefix"), ".").toString()));
        return QDir::cleanPath(
            prefix.absoluteFilePath(conf.value(QStringLiteral("Plugins"), "plugins").toString()));
    }
    return QLibraryInfo::path(QLibraryInfo::PluginsPath);
}

} // namespace

QStringList platform_plugin_folders()
{
    QStringList folders;
    const QString chosen = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!chosen.isEmpty())
        folders << chosen;
    QStringList roots =
        qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    // Without an application object yet, the program's folder comes from the kernel, as Qt
    // itself finds it; Qt looks for plugins there as well.
    const QString program_folder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    roots << qt_plugin_folder(program_folder) << program_folder;
    for (const QString &root : roots)
        if (!root.isEmpty())
            folders << root + QLatin1String("/platforms");
    return folders;
}

PlatformPlugins::PlatformPlugins(QStringList folders) : folders_(std::move(folders)) {}

PlatformPlugins::~PlatformPlugins() = default;

QString PlatformPlugins::plugin_in_folder(const QString &folder, const QString &key)
{
    const QDir dir(folder);
    for (const QString &file : dir.entryList(QDir::Files)) {
        const QString path = dir.filePath(file);
        if (!QLibrary::isLibrary(path))
            continue;
        // Reads the plugin's data from the file without loading it; empty for a file that is
        // no plugin or one built for another Qt, which Qt would pass over as well. The loader
        // asks for no load hints of its own: Qt loads the plugin as it would have.
        std::unique_ptr<QPluginLoader> &plugin = read_[path];
        if (!plugin) {
            plugin = std::make_unique<QPluginLoader>();
            plugin->setLoadHints({});
            plugin->setFileName(path);
        }
        if (is_platform_plugin_for(plugin->metaData(), key))
            return path;
    }
    return {};
}

PlatformPlugins::Found PlatformPlugins::find(const QString &key, int first_folder)
{
    for (const QStaticPlugin &plugin : QPluginLoader::staticPlugins())
        if (is_platform_plugin_for(plugin.metaData(), key))
            return {true, {}};
    for (int folder = first_folder; folder < folders_.size(); ++folder) {
        const QString file = plugin_in_folder(folders_.at(folder), key);
        if (!file.isEmpty())
            return {true, file};
    }
    return {};
}

// Loads the library as Qt would (lazily), or only looks it up where it is loaded already.
bool PlatformPlugins::library_loads(const QString &file)
{
    const QByteArray path = QFile::encodeName(file);
    void *library = dlopen(path.constData(), RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
    if (!library)
        library = dlopen(path.constData(), RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        return false;
    loaded_.emplace_back(library, dlclose);
    return true;
}

bool PlatformPlugins::has(const QString &key)
{
    return find(key, 0).found;
}

bool PlatformPlugins::loads(const QString &key)
{
    const auto loads = [this](const Found &plugin) {
        return plugin.found && (plugin.file.isEmpty() || library_loads(plugin.file));
    };
    const Found plugin = find(key, 0);
    if (loads(plugin))
        return true;
    // Qt tries QT_QPA_PLATFORM_PLUGIN_PATH's plugin on its own first, then the first one of
    // the other folders; elsewhere the first one found is the only one Qt tries.
    const QString direct = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    const bool from_direct = plugin.found && !direct.isEmpty() && !folders_.isEmpty() &&
                             folders_.first() == direct &&
                             QFileInfo(plugin.file).absolutePath() == QDir(direct).absolutePath();
    return from_direct && loads(find(key, 1));
}

bool has_platform_plugin(const QString &key, const QStringList &folders)
{
    return PlatformPlugins(folders).has(key);
}

bool platform_plugin_loads(const QString &key, const QStringList &folders)
{
    return PlatformPlugins(folders).loads(key);
}

} // namespace toolkit
