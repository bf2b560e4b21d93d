#include "display_check.h"

#include <QtGlobal>

#include <xcb/xcb.h>

bool can_open_display()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    xcb_connection_t *x_server = xcb_connect(nullptr, nullptr);
    const bool answers = !xcb_connection_has_error(x_server);
    xcb_disconnect(x_server);
    return answers;
}
