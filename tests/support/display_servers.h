// Display servers for the tests, started by the test and stopped with the object: a bare X
// server (Xvfb), a Wayland compositor (weston's headless backend), and sockets in their place
// that misbehave.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

// The variables by which Qt chooses a platform and finds a display: a child that is to use only
// the server a test gives it starts without them.
inline const QStringList display_variables{"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY",
                                           "WAYLAND_SOCKET", "XDG_SESSION_TYPE"};

// Xvfb on a display number of its own choosing.
class XServer
{
public:
    enum class Resets {
        never,
        // As a bare Xvfb or a kiosk's xinit does: when its last client leaves, the server
        // resets, and drops the clients that connected meanwhile.
        after_last_client,
    };

    // With an authority file, the server lets in only clients that show its cookie.
    explicit XServer(const QString &authority = {}, Resets resets = Resets::never);
    ~XServer();
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    // ":N", or empty when the server did not start.
    QString display() const { return display_; }
    qint64 process_id() const { return server_.processId(); }

    // Stops the server and lets it go on, as a machine too busy to run it would: meanwhile
    // clients connect and leave, and the server sees it all at once as it goes on.
    void pause();
    void resume();
    // Whether a client has connected that the server has not taken in yet.
    bool client_waiting() const;

private:
    QProcess server_;
    QString display_;
};

// A client of the X server of display (":N"), let in without a cookie, that leaves with the
// object. A server resetting after its last client drops new clients: it comes again until let
// in, for a few seconds.
class XClient
{
public:
    explicit XClient(const QString &display);
    ~XClient();
    XClient(const XClient &) = delete;
    XClient &operator=(const XClient &) = delete;

    bool let_in() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// A process slowed as on a loaded machine: pinned to one processor, below the test in priority,
// and that processor kept busy by a thread of the test's own until the object goes or the limit
// passes. A server slowed so wakes after its clients have acted: a client that closes and at
// once connects again is not yet seen to have left.
class BusyProcessor
{
public:
    BusyProcessor(qint64 process_id, std::chrono::seconds limit);
    ~BusyProcessor();
    BusyProcessor(const BusyProcessor &) = delete;
    BusyProcessor &operator=(const BusyProcessor &) = delete;

    // Whether the process is pinned and lowered, and the processor busy.
    bool slowing() const { return slowing_; }

private:
    std::atomic<bool> stop_{false};
    bool slowing_ = false;
    std::thread spinner_;
};

// weston with its socket in a runtime folder of its own, which a client needs as
// XDG_RUNTIME_DIR.
class WaylandCompositor
{
public:
    WaylandCompositor();
    ~WaylandCompositor();
    WaylandCompositor(const WaylandCompositor &) = delete;
    WaylandCompositor &operator=(const WaylandCompositor &) = delete;

    bool running() const { return running_; }
    QString socket_name() const { return QStringLiteral("wayland-test"); }
    QString runtime_dir() const { return runtime_.path(); }
    // The compositor's messages, for a failure report.
    QByteArray log();

private:
    QTemporaryDir runtime_;
    QProcess compositor_;
    bool running_ = false;
};

// Writes an authority file with one cookie for every display, the form both Xvfb's -auth and
// XAUTHORITY take; false when it cannot be written.
bool write_x_authority(const QString &path);

// A socket where a client looks for an X display or a Wayland compositor, served by a thread of
// the test process in one wrong way.
class FakeDisplayServer
{
public:
    enum class Protocol { x, wayland };
    enum class Behaviour {
        // Accepts each connection and closes it at once.
        closes,
        // Never accepts: the client's connect succeeds and no answer ever comes.
        silent,
        // Never accepts, and its queue of connections is full: a client's connect waits.
        full,
        // Wayland: answers every sync, and offers no globals.
        no_globals,
    };

    FakeDisplayServer(Protocol protocol, Behaviour behaviour);
    ~FakeDisplayServer();
    FakeDisplayServer(const FakeDisplayServer &) = delete;
    FakeDisplayServer &operator=(const FakeDisplayServer &) = delete;

    // X: ":N" (an abstract socket, as libxcb looks first); Wayland: the socket's absolute path,
    // for WAYLAND_DISPLAY. Empty when the socket could not be made.
    QString display() const { return display_; }

private:
    void serve(Behaviour behaviour);

    QTemporaryDir folder_;
    QString display_;
    int listener_ = -1;
    int stop_[2] = {-1, -1};
    std::vector<int> queued_; // the connections that fill the queue
    std::thread thread_;
};
