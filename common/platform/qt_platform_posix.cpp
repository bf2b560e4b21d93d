#include "platform/qt_platform.h"

#include "platform/display_probes.h"
#include "platform/platform_plugins.h"
#include "platform/qt_platform_names.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace platform {

namespace {

// What this Qt tries without QT_QPA_PLATFORM (Debian's Qt 6.4, measured): Wayland first when
// WAYLAND_DISPLAY is set, even empty, or XDG_SESSION_TYPE says "wayland"; then X, both for
// DISPLAY and as the build's default platform.
std::vector<std::string> default_platforms()
{
    std::vector<std::string> names;
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland")
        names.emplace_back("wayland");
    names.emplace_back("xcb");
    return names;
}

ServerAnswer server_answer(const std::string &platform)
{
    return platform == "xcb" ? x_server_answer() : wayland_compositor_answer();
}

} // namespace

QtPlatformChoice qt_platform_choice()
{
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    const std::vector<std::string> platforms =
        chosen.isEmpty() ? default_platforms() : requested_platforms(chosen.toStdString());
    const QStringList folders = platform_plugin_folders();
    for (const std::string &platform : platforms) {
        if (!platform_plugin_loads(QString::fromStdString(platform), folders))
            continue;
        switch (platform_kind(platform)) {
        case PlatformKind::headless:
            return {platform, true, false};
        case PlatformKind::unchecked:
            return {platform, false, platform_is_seen(platform)};
        case PlatformKind::window_system:
            switch (server_answer(platform)) {
            case ServerAnswer::absent:
                continue;
            case ServerAnswer::usable:
                return {platform, true, true};
            case ServerAnswer::unusable:
                return {platform, false, true};
            }
            break;
        }
    }
    return {};
}

} // namespace platform
