#include "bounded_socket.h"
#include "display_probes.h"

#include <xcb/xcb.h>

#include <pthread.h>
#include <signal.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace toolkit {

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

enum class SetupAnswer {
    accepted,
    // Failed or Authenticate: the cookie libxcb shows may still let it in.
    refused,
    // Closed without a word, as a server does to the clients that came as it resets.
    dropped,
    // Said too little before the deadline, or not in the X protocol.
    none,
};

struct SetupReply
{
    SetupAnswer answer = SetupAnswer::none;
    int screens = 0;
};

// A connection setup without authorisation: every X server answers it, if only with a
// refusal. Read whole within the deadline, where libxcb would wait for it without end; an
// accepted one tells the number of screens.
SetupReply connection_setup(BoundedSocket &socket, Deadline deadline)
{
    // Little-endian, protocol 11.0, no authorisation.
    const unsigned char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (!socket.send_all(setup, sizeof setup))
        return {SetupAnswer::dropped, 0};
    unsigned char header[8];
    switch (socket.receive_all(header, sizeof header, deadline)) {
    case BoundedSocket::Reply::whole:
        break;
    case BoundedSocket::Reply::closed:
        return {SetupAnswer::dropped, 0};
    case BoundedSocket::Reply::silent:
        return {};
    }
    // The rest's length, in four-byte units.
    std::vector<unsigned char> rest(4 * std::size_t(header[6] | header[7] << 8));
    if (socket.receive_all(rest.data(), rest.size(), deadline) != BoundedSocket::Reply::whole)
        return {};
    if (header[0] == 0 || header[0] == 2)
        return {SetupAnswer::refused, 0};
    // The number of screens is the reply's byte 28.
    constexpr std::size_t screens_at = 28 - sizeof header;
    if (header[0] != 1 || rest.size() <= screens_at)
        return {};
    return {SetupAnswer::accepted, rest[screens_at]};
}

// The set-up on a connection of its own. A server that resets as its last client leaves drops
// the clients that came meanwhile, and serves again once reset: one dropped is tried again, for
// a while. One that drops every client is as good as closed.
SetupReply first_setup_reply(const std::string &host, int display, BoundedSocket &socket)
{
    constexpr std::chrono::milliseconds reset_limit{1000};
    constexpr std::chrono::milliseconds between_tries{20};
    const auto start = std::chrono::steady_clock::now();
    const Deadline deadline = start + server_answer_limit;
    for (;;) {
        socket = open_like_libxcb(host, display, deadline);
        if (!socket)
            return {};
        const SetupReply reply = connection_setup(socket, deadline);
        if (reply.answer != SetupAnswer::dropped ||
            std::chrono::steady_clock::now() - start >= reset_limit)
            return reply;
        std::this_thread::sleep_for(between_tries);
    }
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

ServerProbe x_server_probe()
{
    const char *name = std::getenv("DISPLAY");
    if (!name || !*name)
        return {};
    char *host = nullptr;
    int display = 0;
    int screen = 0;
    if (!xcb_parse_display(name, &host, &display, &screen))
        return {};
    const std::string host_name = host;
    std::free(host);

    // libxcb's own wait for the setup reply has no end: ask first, within the deadline, on a
    // socket of our own. A DISPLAY with a protocol or a socket path ("tcp/host:0") is left to
    // libxcb, which alone knows those forms.
    if (!std::strchr(name, '/')) {
        BoundedSocket socket;
        const SetupReply reply = first_setup_reply(host_name, display, socket);
        if (!socket)
            return {connection_would_wait(socket.connect_error()) ? ServerAnswer::unusable
                                                                  : ServerAnswer::absent,
                    {}};
        switch (reply.answer) {
        case SetupAnswer::accepted:
            // Let in without a cookie, so Qt is too, with any cookie (a wrong one falls back
            // to the server's list of hosts): this connection tells all. A screen the server
            // does not have is a display Qt cannot open (it goes on to its next platform), though
            // the connection itself succeeds.
            if (screen >= reply.screens)
                return {};
            return {ServerAnswer::usable, std::make_shared<BoundedSocket>(std::move(socket))};
        case SetupAnswer::refused:
            break;
        case SetupAnswer::dropped:
        case SetupAnswer::none:
            // A server that closes without a word would pass Qt on to its next platform, were
            // it not for libxcb writing to the closed socket: SIGPIPE then ends the host, now
            // and then.
            return {ServerAnswer::unusable, {}};
        }
    }

    int screen_number = 0;
    xcb_connection_t *connection = nullptr;
    without_sigpipe([&] { connection = xcb_connect(nullptr, &screen_number); });
    std::shared_ptr<void> kept(connection, xcb_disconnect);
    if (xcb_connection_has_error(connection) != 0 ||
        screen_number >= xcb_setup_roots_length(xcb_get_setup(connection)))
        return {};
    return {ServerAnswer::usable, std::move(kept)};
}

} // namespace toolkit
