/*
 * Predicts which platform Qt will settle on and whether it can start there, before Qt itself
 * tries. Candidates are walked in Qt's order, and one whose plugin does not load is passed over.
 * The first that is not ruled out ends the search, even when the verdict is negative.
 */
#include "qt_platform.h"

#include "display_probes.h"
#include "platform_plugins.h"
#include "qt_platform_names.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace toolkit {

namespace {

// What this Qt tries without QT_QPA_PLATFORM: Wayland first when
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

// Expects a window_system name: whatever is not "xcb" is asked as Wayland, whose probe hands back
// no connection to keep.
ServerProbe server_probe(const std::string &platform)
{
    return platform == "xcb" ? x_server_probe() : ServerProbe{wayland_compositor_answer(), {}};
}

} // namespace

QtPlatformChoice qt_platform_choice()
{
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    // An empty value counts as unset, but ";" does not: it names no platform, so the loop never
    // runs and the result is empty.
    const std::vector<std::string> platforms =
        chosen.isEmpty() ? default_platforms() : requested_platforms(chosen.toStdString());
    const auto plugins = std::make_shared<PlatformPlugins>(platform_plugin_folders());
    for (const std::string &platform : platforms) {
        if (!plugins->loads(QString::fromStdString(platform)))
            continue;
        switch (platform_kind(platform)) {
        case PlatformKind::headless:
            return {platform, true, false, {plugins}};
        case PlatformKind::unchecked:
            return {platform, false, platform_is_seen(platform), {}};
        case PlatformKind::window_system: {
            ServerProbe server = server_probe(platform);
            switch (server.answer) {
            case ServerAnswer::absent:
                // Moves the outer loop on: "wayland;xcb" without a compositor goes on to ask the X
                // server.
                continue;
            case ServerAnswer::usable:
                return {platform, true, true, {std::move(server.connection), plugins}};
            case ServerAnswer::unusable:
                // No later name is tried, since Qt would get stuck on this server rather than pass
                // it by.
                return {platform, false, true, {}};
            }
            break;
        }
        }
    }
    return {};
}

} // namespace toolkit
