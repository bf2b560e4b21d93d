#include "platform/bounded_socket.h"
#include "platform/display_probes.h"

#include <xcb/xcb.h>

#include <pthread.h>
#include <signal.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {

namespace {

// The socket libxcb opens for a display, in its order: a host name means TCP; else the
// abstract socket, then the file, and for an empty host TCP on this machine last.
BoundedSocket open_like_libxcb(const std::string &host, int display, Deadline deadline)
{
    constexpr int x_tcp_port = 6000;
    if (!host.empty() && host != "unix")
        return BoundedSocket::tcp(host, x_tcp_port + display, deadline);
    const std::string file = "/tmp/.X11-unix/X" + std::to_string(display);
    BoundedSocket socket = BoundedSocket::unix_stream(file, true, deadline);
    if (socket || (socket.connect_error() != ENOENT && socket.connect_error() != ECONNREFUSED))
        return socket;
    socket = BoundedSocket::unix_stream(file, false, deadline);
    if (!socket && host.empty())
        socket = BoundedSocket::tcp("localhost", x_tcp_port + display, deadline);
    return socket;
}

// A connection setup without authorisation: every X server answers it, if only with a refusal,
// and what it answers does not matter here, only that it does.
BoundedSocket::Reply answers_connection_setup(BoundedSocket &socket, Deadline deadline)
{
    const unsigned char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (!socket.send_all(setup, sizeof setup))
        return BoundedSocket::Reply::closed;
    return socket.first_byte(deadline);
}

// Runs the function with SIGPIPE held back on this thread and any it raised discarded, so that
// a server closing under libxcb's writes cannot end the host.
template <typename Function> void without_sigpipe(Function function)
{
    sigset_t pipe_only;
    sigemptyset(&pipe_only);
    sigaddset(&pipe_only, SIGPIPE);
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &pipe_only, &before);
    function();
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, SIGPIPE) && !sigismember(&before, SIGPIPE)) {
        const timespec at_once{0, 0};
        sigtimedwait(&pipe_only, nullptr, &at_once);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

} // namespace

ServerAnswer x_server_answer()
{
    const char *name = std::getenv("DISPLAY");
    if (!name || !*name)
        return ServerAnswer::absent;
    char *host = nullptr;
    int display = 0;
    int screen = 0;
    if (!xcb_parse_display(name, &host, &display, &screen))
        return ServerAnswer::absent;
    const std::string host_name = host;
    std::free(host);

    // libxcb's own wait for the setup reply has no end: ask first, within the deadline, on a
    // socket of our own. A DISPLAY with a protocol or a socket path ("tcp/host:0") is left to
    // libxcb, which alone knows those forms.
    if (!std::strchr(name, '/')) {
        const Deadline deadline = std::chrono::steady_clock::now() + server_answer_limit;
        BoundedSocket socket = open_like_libxcb(host_name, display, deadline);
        if (!socket)
            return connection_would_wait(socket.connect_error()) ? ServerAnswer::unusable
                                                                 : ServerAnswer::absent;
        // A server that closes without a word would pass Qt on to its next platform, were it
        // not for libxcb writing to the closed socket: SIGPIPE then ends the host, now and then.
        if (answers_connection_setup(socket, deadline) != BoundedSocket::Reply::some)
            return ServerAnswer::unusable;
    }

    // A screen the server does not have is a display Qt cannot open (measured with Qt 6.4: it
    // goes on to its next platform), though the connection itself succeeds.
    int screen_number = 0;
    xcb_connection_t *connection = nullptr;
    without_sigpipe([&] { connection = xcb_connect(nullptr, &screen_number); });
    const bool usable = xcb_connection_has_error(connection) == 0 &&
                        screen_number < xcb_setup_roots_length(xcb_get_setup(connection));
    xcb_disconnect(connection);
    return usable ? ServerAnswer::usable : ServerAnswer::absent;
}

} // namespace platform
