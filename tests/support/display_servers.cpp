#include "display_servers.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <vector>

namespace {

void stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

} // namespace

XServer::XServer(const QString &authority, Resets resets)
{
    // -displayfd: the server picks a free display and writes its number there.
    server_.setStandardErrorFile(QProcess::nullDevice());
    QStringList arguments{"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"};
    if (resets == Resets::never)
        arguments << "-noreset";
    if (!authority.isEmpty())
        arguments << "-auth" << authority;
    server_.start(QStringLiteral("Xvfb"), arguments);
    server_.waitForStarted();
    QElapsedTimer waited;
    waited.start();
    QByteArray number;
    while (!number.contains('\n') && waited.elapsed() < 10000 &&
           server_.state() != QProcess::NotRunning) {
        server_.waitForReadyRead(100);
        number += server_.readAllStandardOutput();
    }
    if (number.contains('\n'))
        display_ = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
}

XServer::~XServer()
{
    resume();
    stop(server_);
}

void XServer::pause()
{
    const qint64 pid = server_.processId();
    if (pid <= 0 || ::kill(pid_t(pid), SIGSTOP) != 0)
        return;
    // Stopped once the kernel says so ("T" after the command's name in its status).
    QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 5000 && status.open(QIODevice::ReadOnly)) {
        const QByteArray line = status.readAll();
        status.close();
        const auto end_of_name = line.lastIndexOf(')');
        if (end_of_name >= 0 && line.mid(end_of_name + 2, 1) == "T")
            return;
        QThread::msleep(1);
    }
}

void XServer::resume()
{
    if (server_.processId() > 0)
        ::kill(pid_t(server_.processId()), SIGCONT);
}

bool XServer::client_waiting() const
{
    // The kernel lists a connection still in the server's queue under the server's socket
    // name, in state 02 (connecting); taken in, it is 03.
    QFile sockets(QStringLiteral("/proc/net/unix"));
    if (display_.isEmpty() || !sockets.open(QIODevice::ReadOnly))
        return false;
    const QByteArray name = "/tmp/.X11-unix/X" + display_.mid(1).toLatin1();
    for (const QByteArray &line : sockets.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 8 && fields[5] == "02" &&
            (fields[7] == name || fields[7] == '@' + name))
            return true;
    }
    return false;
}

XClient::XClient(const QString &display)
{
    const QByteArray path = "/tmp/.X11-unix/X" + display.mid(1).toLatin1();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(),
                std::min(std::size_t(path.size()), sizeof address.sun_path - 1));
    // Little-endian, protocol 11.0, no authorisation; the reply's first byte is 1 when let in.
    const char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 5000) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return;
        char status = 0;
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 &&
            ::send(fd, setup, sizeof setup, MSG_NOSIGNAL) == sizeof setup &&
            ::recv(fd, &status, 1, 0) == 1 && status == 1) {
            fd_ = fd;
            return;
        }
        ::close(fd);
        QThread::msleep(10);
    }
}

XClient::~XClient()
{
    if (fd_ >= 0)
        ::close(fd_);
}

BusyProcessor::BusyProcessor(qint64 process_id, std::chrono::seconds limit)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (process_id <= 0 || sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return;
    int processor = CPU_SETSIZE - 1;
    while (processor >= 0 && !CPU_ISSET(processor, &allowed))
        --processor;
    if (processor < 0)
        return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(processor, &one);
    const auto pid = pid_t(process_id);
    if (sched_setaffinity(pid, sizeof one, &one) != 0 ||
        setpriority(PRIO_PROCESS, id_t(pid), getpriority(PRIO_PROCESS, 0) + 5) != 0)
        return;
    spinner_ = std::thread([this, one, limit] {
        pthread_setaffinity_np(pthread_self(), sizeof one, &one);
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!stop_.load(std::memory_order_relaxed) && std::chrono::steady_clock::now() < end) {
        }
    });
    slowing_ = true;
}

BusyProcessor::~BusyProcessor()
{
    stop_ = true;
    if (spinner_.joinable())
        spinner_.join();
}

bool write_x_authority(const QString &path)
{
    // Family "wild" with an empty address and display number: it matches every display.
    QByteArray entry;
    const auto counted = [&entry](const QByteArray &field) {
        entry.append(char(field.size() >> 8)).append(char(field.size() & 0xff)).append(field);
    };
    entry.append(char(0xff)).append(char(0xff));
    counted({});
    counted({});
    counted("MIT-MAGIC-COOKIE-1");
    counted(QByteArray::fromHex("0123456789abcdef0123456789abcdef"));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(entry) == entry.size();
}

WaylandCompositor::WaylandCompositor()
{
    if (!runtime_.isValid())
        return;
    QFile::setPermissions(runtime_.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
    compositor_.setProcessEnvironment(environment);
    compositor_.setProcessChannelMode(QProcess::MergedChannels);
    compositor_.start(QStringLiteral("weston"),
                      {"--backend=headless-backend.so", "--socket=" + socket_name()});
    compositor_.waitForStarted();
    // The socket appears once the compositor listens.
    const QString socket = runtime_.filePath(socket_name());
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(socket) && waited.elapsed() < 10000 &&
           compositor_.state() != QProcess::NotRunning)
        QThread::msleep(20);
    running_ = QFile::exists(socket) && compositor_.state() == QProcess::Running;
}

WaylandCompositor::~WaylandCompositor()
{
    stop(compositor_);
}

QByteArray WaylandCompositor::log()
{
    compositor_.waitForFinished(0);
    return compositor_.readAll() + compositor_.errorString().toUtf8();
}

namespace {

sockaddr_un socket_address(const QByteArray &name, bool abstract, socklen_t *length)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    const std::size_t size = std::min(std::size_t(name.size()), sizeof address.sun_path - 2);
    std::memcpy(address.sun_path + offset, name.constData(), size);
    *length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + size + (abstract ? 0 : 1));
    return address;
}

bool bind_and_listen(int fd, const QByteArray &name, bool abstract, int backlog)
{
    socklen_t length = 0;
    const sockaddr_un address = socket_address(name, abstract, &length);
    return ::bind(fd, reinterpret_cast<const sockaddr *>(&address), length) == 0 &&
           ::listen(fd, backlog) == 0;
}

// Connects to the socket until its queue takes no more.
std::vector<int> fill_queue(const QByteArray &name, bool abstract)
{
    socklen_t length = 0;
    const sockaddr_un address = socket_address(name, abstract, &length);
    std::vector<int> queued;
    for (int i = 0; i < 64; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            break;
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), length) != 0) {
            ::close(fd);
            break;
        }
        queued.push_back(fd);
    }
    return queued;
}

void put_u32(QByteArray &message, quint32 value)
{
    message.append(reinterpret_cast<const char *>(&value), sizeof value);
}

// Answers the complete Wayland requests in buffer (and drops them): wl_display.sync (object
// 1, opcode 0) gets wl_callback.done and wl_display.delete_id; nothing else gets anything.
void answer_syncs(int client, QByteArray &buffer)
{
    while (buffer.size() >= 8) {
        quint32 header[2];
        std::memcpy(header, buffer.constData(), sizeof header);
        const int size = int(header[1] >> 16);
        if (size < 8 || buffer.size() < size)
            return;
        if (header[0] == 1 && (header[1] & 0xffff) == 0 && size == 12) {
            quint32 callback;
            std::memcpy(&callback, buffer.constData() + 8, sizeof callback);
            QByteArray events;
            put_u32(events, callback);
            put_u32(events, (12u << 16) | 0u);
            put_u32(events, 1u);
            put_u32(events, 1u);
            put_u32(events, (12u << 16) | 1u);
            put_u32(events, callback);
            (void)!::send(client, events.constData(), std::size_t(events.size()), MSG_NOSIGNAL);
        }
        buffer.remove(0, size);
    }
}

} // namespace

FakeDisplayServer::FakeDisplayServer(Protocol protocol, Behaviour behaviour)
{
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0 || ::pipe2(stop_, O_CLOEXEC) != 0)
        return;
    // A queue of one connection is the shortest there is.
    const int backlog = behaviour == Behaviour::full ? 0 : 64;
    const bool abstract = protocol == Protocol::x;
    QByteArray name;
    if (abstract) {
        // A display number of its own: another test's may hold the name.
        for (int number = 4000 + int(::getpid() % 1000) * 10; number < 64000; number += 7) {
            name = "/tmp/.X11-unix/X" + QByteArray::number(number);
            if (bind_and_listen(listener_, name, true, backlog)) {
                display_ = QLatin1Char(':') + QString::number(number);
                break;
            }
        }
    } else if (folder_.isValid()) {
        const QString path = folder_.filePath(QStringLiteral("wayland-fake"));
        name = QFile::encodeName(path);
        if (bind_and_listen(listener_, name, false, backlog))
            display_ = path;
    }
    if (!display_.isEmpty() && behaviour == Behaviour::full)
        queued_ = fill_queue(name, abstract);
    if (!display_.isEmpty() && behaviour != Behaviour::silent && behaviour != Behaviour::full)
        thread_ = std::thread([this, behaviour] { serve(behaviour); });
}

FakeDisplayServer::~FakeDisplayServer()
{
    if (thread_.joinable()) {
        (void)!::write(stop_[1], "x", 1);
        thread_.join();
    }
    for (const int fd : queued_)
        ::close(fd);
    for (const int fd : {listener_, stop_[0], stop_[1]})
        if (fd >= 0)
            ::close(fd);
}

void FakeDisplayServer::serve(Behaviour behaviour)
{
    std::map<int, QByteArray> clients; // descriptor, what it sent that is not answered yet
    for (;;) {
        std::vector<pollfd> watched{{stop_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        for (const auto &client : clients)
            watched.push_back({client.first, POLLIN, 0});
        if (::poll(watched.data(), nfds_t(watched.size()), -1) < 0 && errno != EINTR)
            break;
        if (watched[0].revents)
            break;
        if (watched[1].revents & POLLIN) {
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0 && behaviour == Behaviour::closes)
                ::close(client);
            else if (client >= 0)
                clients[client];
        }
        for (std::size_t i = 2; i < watched.size(); ++i) {
            if (!watched[i].revents)
                continue;
            char data[4096];
            const ssize_t got = ::recv(watched[i].fd, data, sizeof data, 0);
            if (got <= 0) {
                ::close(watched[i].fd);
                clients.erase(watched[i].fd);
                continue;
            }
            QByteArray &buffer = clients[watched[i].fd];
            buffer.append(data, int(got));
            answer_syncs(watched[i].fd, buffer);
        }
    }
    for (const auto &client : clients)
        ::close(client.first);
}
