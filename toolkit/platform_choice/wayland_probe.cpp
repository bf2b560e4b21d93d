#include "bounded_socket.h"
#include "display_probes.h"
#include "os/shared_library.h"

#include <poll.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <set>
#include <string>

namespace toolkit {

namespace {

// The part of libwayland-client's API a roundtrip needs, looked up at run time.
struct WaylandClient
{
    using Proxy = void;
    using Display = void;
    using Listener = void (**)(void);

    os::LibraryReference library = os::LibraryReference::load_for_process("libwayland-client.so.0");
    Display *(*connect)(const char *) = nullptr;
    void (*disconnect)(Display *) = nullptr;
    int (*get_fd)(Display *) = nullptr;
    int (*flush)(Display *) = nullptr;
    int (*prepare_read)(Display *) = nullptr;
    int (*read_events)(Display *) = nullptr;
    void (*cancel_read)(Display *) = nullptr;
    int (*dispatch_pending)(Display *) = nullptr;
    Proxy *(*marshal_constructor)(Proxy *, std::uint32_t, const void *, ...) = nullptr;
    int (*add_listener)(Proxy *, Listener, void *) = nullptr;
    void (*destroy)(Proxy *) = nullptr;
    const void *registry_interface = nullptr;
    const void *callback_interface = nullptr;

    WaylandClient()
    {
        look_up(connect, "wl_display_connect");
        look_up(disconnect, "wl_display_disconnect");
        look_up(get_fd, "wl_display_get_fd");
        look_up(flush, "wl_display_flush");
        look_up(prepare_read, "wl_display_prepare_read");
        look_up(read_events, "wl_display_read_events");
        look_up(cancel_read, "wl_display_cancel_read");
        look_up(dispatch_pending, "wl_display_dispatch_pending");
        look_up(marshal_constructor, "wl_proxy_marshal_constructor");
        look_up(add_listener, "wl_proxy_add_listener");
        look_up(destroy, "wl_proxy_destroy");
        registry_interface = library.symbol("wl_registry_interface");
        callback_interface = library.symbol("wl_callback_interface");
    }

    bool complete() const
    {
        return connect && disconnect && get_fd && flush && prepare_read && read_events &&
               cancel_read && dispatch_pending && marshal_constructor && add_listener && destroy &&
               registry_interface && callback_interface;
    }

private:
    template <typename Function> void look_up(Function &function, const char *name)
    {
        function = reinterpret_cast<Function>(library.symbol(name));
    }
};

struct Roundtrip
{
    std::set<std::string> globals;
    bool done = false;
};

void on_global(void *data, void *, std::uint32_t, const char *interface, std::uint32_t)
{
    static_cast<Roundtrip *>(data)->globals.insert(interface);
}
void on_global_remove(void *, void *, std::uint32_t) {}
void on_done(void *data, void *, std::uint32_t)
{
    static_cast<Roundtrip *>(data)->done = true;
}

struct RegistryListener
{
    void (*global)(void *, void *, std::uint32_t, const char *, std::uint32_t);
    void (*global_remove)(void *, void *, std::uint32_t);
};
struct CallbackListener
{
    void (*done)(void *, void *, std::uint32_t);
};
const RegistryListener registry_listener{on_global, on_global_remove};
const CallbackListener callback_listener{on_done};

// The client library takes a listener as an array of functions, and never writes to it.
template <typename Listener> WaylandClient::Listener as_listener(const Listener *listener)
{
    return reinterpret_cast<WaylandClient::Listener>(const_cast<Listener *>(listener));
}

// wl_display requests.
constexpr std::uint32_t display_sync = 0;
constexpr std::uint32_t display_get_registry = 1;

// Reads events until the sync's callback is done, the connection breaks or the deadline passes.
bool run_until_done(const WaylandClient &client, void *display, const Roundtrip &state,
                    Deadline deadline)
{
    const int fd = client.get_fd(display);
    for (;;) {
        if (client.dispatch_pending(display) < 0)
            return false;
        if (state.done)
            return true;
        if (client.prepare_read(display) != 0)
            continue;
        const bool all_sent = client.flush(display) >= 0;
        if (!all_sent && errno != EAGAIN) {
            client.cancel_read(display);
            return false;
        }
        pollfd waiting{fd, short(POLLIN | (all_sent ? 0 : POLLOUT)), 0};
        int ready;
        do
            ready = ::poll(&waiting, 1, milliseconds_left(deadline));
        while (ready < 0 && errno == EINTR);
        if (ready != 1) {
            client.cancel_read(display);
            return false;
        }
        if (!(waiting.revents & POLLIN)) {
            client.cancel_read(display);
            if (waiting.revents & (POLLERR | POLLHUP))
                return false;
            continue;
        }
        if (client.read_events(display) < 0)
            return false;
    }
}

// What Qt's Wayland plugin cannot go without: surfaces, shared-memory buffers and a shell to
// map its windows (without one Qt crashes or shows nothing).
bool has_what_qt_needs(const std::set<std::string> &globals)
{
    return globals.count("wl_compositor") && globals.count("wl_shm") &&
           (globals.count("xdg_wm_base") || globals.count("wl_shell"));
}

// A socket handed down by the parent is taken over by the first connect, and so cannot be
// asked beforehand: read it as libwayland does, and let an open socket stand.
ServerAnswer inherited_socket_answer(const char *number)
{
    errno = 0;
    char *end = nullptr;
    const long fd = std::strtol(number, &end, 10);
    if (errno != 0 || end == number || *end != '\0' || fd < 0 || fd > INT32_MAX)
        return ServerAnswer::absent;
    struct stat status;
    if (::fstat(int(fd), &status) != 0)
        return ServerAnswer::absent;
    return S_ISSOCK(status.st_mode) ? ServerAnswer::usable : ServerAnswer::unusable;
}

// The socket libwayland connects to: WAYLAND_DISPLAY (wayland-0 when unset) in
// XDG_RUNTIME_DIR, or WAYLAND_DISPLAY itself when it is an absolute path; empty when there is
// none to connect to.
std::string compositor_socket()
{
    const char *name = std::getenv("WAYLAND_DISPLAY");
    if (!name)
        name = "wayland-0";
    if (name[0] == '/')
        return name;
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && *runtime ? std::string(runtime) + '/' + name : std::string();
}

} // namespace

ServerAnswer wayland_compositor_answer()
{
    if (const char *inherited = std::getenv("WAYLAND_SOCKET"))
        return inherited_socket_answer(inherited);
    const WaylandClient client;
    if (!client.complete())
        return ServerAnswer::absent;
    // libwayland's connect blocks, and waits for ever on a compositor that accepts no more
    // connections: try one of our own first, which does not.
    const Deadline deadline = std::chrono::steady_clock::now() + server_answer_limit;
    const std::string socket_path = compositor_socket();
    if (socket_path.empty())
        return ServerAnswer::absent;
    const BoundedSocket trial = BoundedSocket::unix_stream(socket_path, false, deadline);
    if (!trial)
        return connection_would_wait(trial.connect_error()) ? ServerAnswer::unusable
                                                            : ServerAnswer::absent;
    void *display = client.connect(nullptr);
    if (!display)
        return ServerAnswer::absent;

    Roundtrip state;
    void *registry = client.marshal_constructor(display, display_get_registry,
                                                client.registry_interface, nullptr);
    void *callback =
        client.marshal_constructor(display, display_sync, client.callback_interface, nullptr);
    bool answered = false;
    if (registry && callback) {
        client.add_listener(registry, as_listener(&registry_listener), &state);
        client.add_listener(callback, as_listener(&callback_listener), &state);
        answered = run_until_done(client, display, state, deadline);
    }
    if (callback)
        client.destroy(callback);
    if (registry)
        client.destroy(registry);
    client.disconnect(display);
    return answered && has_what_qt_needs(state.globals) ? ServerAnswer::usable
                                                        : ServerAnswer::unusable;
}

} // namespace toolkit
