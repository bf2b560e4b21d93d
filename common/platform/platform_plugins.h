// Where Qt looks for its platform plugins, and whether one is there.
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The folders Qt searches for platform plugins, in its order: QT_QPA_PLATFORM_PLUGIN_PATH
// itself, then the "platforms" folder below each entry of QT_PLUGIN_PATH, below Qt's own plugin
// folder (which a qt.conf can move) and beside the program.
QStringList platform_plugin_folders();

// Whether one of the folders holds a plugin that this Qt would load for the platform key (case
// does not matter, as for Qt): a library whose plugin data names the key, built for this Qt.
bool has_platform_plugin(const QString &key, const QStringList &folders);

// Whether the plugin Qt would take for the key is there and loads: a library whose own
// libraries are missing is one Qt fails to load, and then it goes on to the next platform.
bool platform_plugin_loads(const QString &key, const QStringList &folders);

} // namespace platform
