// Real display servers for the tests, started by the test and stopped with the object: a bare X
// server (Xvfb) and a Wayland compositor (weston's headless backend).
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// Xvfb on a display number of its own choosing.
class XServer
{
public:
    XServer();
    ~XServer();
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    // ":N", or empty when the server did not start.
    QString display() const { return display_; }

private:
    QProcess server_;
    QString display_;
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
