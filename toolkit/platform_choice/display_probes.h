// Asking a display server, before Qt does, whether Qt's plugin would live on it. Every wait is
// bounded: a server that accepts and never answers would hold Qt, and so the host, for ever.
#pragma once

#include <chrono>
#include <memory>

namespace toolkit {

enum class ServerAnswer {
    // No server to connect to: Qt's plugin declines, and Qt tries its next platform.
    absent,
    usable,
    // Connected, but Qt would take the platform and then abort, exit, crash or wait for ever.
    unusable,
};

// Long enough for a loaded machine's server to answer one connection.
constexpr std::chrono::milliseconds server_answer_limit{3000};

struct ServerProbe
{
    ServerAnswer answer = ServerAnswer::absent;
    // The probe's connection where the server is usable, open while this lives: an X server
    // with no other client resets as the last one leaves, and drops every client that connects
    // meanwhile. Held until Qt's own connection is up, it leaves the server no such moment.
    std::shared_ptr<void> connection;
};

// The X server of DISPLAY, as Qt's X plugin connects to it (the hosts pass Qt no -display).
ServerProbe x_server_probe();

// The Wayland compositor, through libwayland-client.so.0, loaded only then.
ServerAnswer wayland_compositor_answer();

} // namespace toolkit
