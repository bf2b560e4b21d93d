#include "extension_library.h"

#include <QFileInfo>

#include <dlfcn.h>

ExtensionLibrary::ExtensionLibrary(const QString &path)
    : handle_(dlopen(QFileInfo(path).absoluteFilePath().toLocal8Bit().constData(),
                     RTLD_NOW | RTLD_LOCAL))
{
    if (!handle_) {
        error_ = QString::fromLocal8Bit(dlerror());
        return;
    }
    take_exports(reinterpret_cast<qbzetext_complete_info_fn>(dlsym(handle_, "complete_info")),
                 reinterpret_cast<qbzetext_config_name_fn>(dlsym(handle_, "config_name")), path);
}

ExtensionLibrary::~ExtensionLibrary()
{
    if (handle_)
        dlclose(handle_);
}

QString ExtensionLibrary::default_path()
{
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString folder = QFileInfo(program).absolutePath();
    const QString name = QStringLiteral(EXTENSION_FILE_NAME);
    const QString beside = folder + QLatin1Char('/') + name;
    const QString installed =
        QFileInfo(folder + QStringLiteral("/" LIBDIR_FROM_BINDIR "/") + name).absoluteFilePath();
    if (!QFileInfo::exists(installed) && QFileInfo::exists(beside))
        return beside;
    return installed;
}
