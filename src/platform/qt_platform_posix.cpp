#include "platform/qt_platform.h"

#include "platform/platform_plugins.h"
#include "platform/shared_library.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <xcb/xcb.h>

namespace platform {

namespace {

// The platform names of a QT_QPA_PLATFORM value, read as Qt reads it: ';' separates the
// platforms Qt tries in turn, ':' a name from its options, empty parts are skipped, case does
// not matter, and spaces stay part of the name (" xcb" names no platform).
QStringList named_platforms(const QByteArray &value)
{
    QStringList names;
    for (const QString &entry : QString::fromLatin1(value).split(u';', Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(u':', Qt::SkipEmptyParts);
        if (!parts.isEmpty())
            names << parts.first().toLower();
    }
    return names;
}

// What this Qt tries without QT_QPA_PLATFORM (Debian's Qt 6.4, measured): Wayland first when
// WAYLAND_DISPLAY is set, even empty, or XDG_SESSION_TYPE says "wayland"; then X, both for
// DISPLAY and as the build's default platform.
QStringList default_platforms()
{
    QStringList names;
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland")
        names << QStringLiteral("wayland");
    names << QStringLiteral("xcb");
    return names;
}

// One connection, as Qt's X plugin makes it: to DISPLAY (the hosts pass Qt no -display).
bool x_server_answers()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

// One connection, as Qt's Wayland plugins make it, through the client library loaded at run
// time: only a Wayland session needs it.
bool wayland_compositor_answers()
{
    // A socket handed down by the parent is taken over by the first connect: it is left for Qt.
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        return true;
    const auto client = LibraryReference::load_for_process("libwayland-client.so.0");
    using Connect = void *(*)(const char *);
    using Disconnect = void (*)(void *);
    const auto connect = reinterpret_cast<Connect>(client.symbol("wl_display_connect"));
    const auto disconnect = reinterpret_cast<Disconnect>(client.symbol("wl_display_disconnect"));
    if (!connect || !disconnect)
        return false;
    void *display = connect(nullptr);
    if (!display)
        return false;
    disconnect(display);
    return true;
}

// Whether the platform's display answers. The platforms that need none always start; of the
// rest only X and Wayland can be asked beforehand (eglfs and minimalegl, for one, abort where
// they find no device), so any other counts as one that cannot start.
bool display_answers(const QString &platform)
{
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return true;
    if (platform == QLatin1String("xcb"))
        return x_server_answers();
    if (platform.startsWith(QLatin1String("wayland")))
        return wayland_compositor_answers();
    return false;
}

} // namespace

bool qt_platform_can_start()
{
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    const QStringList platforms = chosen.isEmpty() ? default_platforms() : named_platforms(chosen);
    const QStringList folders = platform_plugin_folders();
    // Qt goes on to the next platform when one fails, so one that starts is enough.
    for (const QString &platform : platforms)
        if (has_platform_plugin(platform, folders) && display_answers(platform))
            return true;
    return false;
}

} // namespace platform
