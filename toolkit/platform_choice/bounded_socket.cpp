/*
 * Opens non-blocking stream sockets to a Unix or TCP address and moves bytes over them, with
 * poll() for the waiting and a caller's deadline as its limit. The two factories build a socket,
 * pass it to the shared connect step and return it connected; on failure they return one without a
 * descriptor that carries an errno value. The object owns its descriptor and closes it when
 * destroyed.
 */
#include "bounded_socket.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <utility>

namespace toolkit {

// Never negative, since poll() takes a negative timeout as no limit. Fractions are cut off: 0.9 ms
// left gives 0, and poll() then only looks without waiting.
int milliseconds_left(Deadline deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? int(left.count()) : 0;
}

// A non-blocking connect to a Unix socket gives EAGAIN when the queue is full; ETIMEDOUT is also
// what connect_to() sets when its poll() ends without an event.
bool connection_would_wait(int connect_error)
{
    return connect_error == EAGAIN || connect_error == ETIMEDOUT;
}

BoundedSocket::~BoundedSocket()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// The source is left with -1, so its destructor does not close the descriptor that moved here.
BoundedSocket::BoundedSocket(BoundedSocket &&other) noexcept
    : fd_(std::exchange(other.fd_, -1)), connect_error_(other.connect_error_)
{
}

BoundedSocket &BoundedSocket::operator=(BoundedSocket &&other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        connect_error_ = other.connect_error_;
    }
    return *this;
}

// Non-blocking throughout: a connect to a host that drops packets, or a send to a peer that
// reads nothing, returns at the deadline.
bool BoundedSocket::connect_to(const sockaddr *address, unsigned length, Deadline deadline)
{
    if (::connect(fd_, address, socklen_t(length)) == 0)
        return true;
    if (errno != EINPROGRESS) {
        connect_error_ = errno;
        return false;
    }
    pollfd waiting{fd_, POLLOUT, 0};
    if (::poll(&waiting, 1, milliseconds_left(deadline)) != 1) {
        connect_error_ = ETIMEDOUT;
        return false;
    }
    int error = 0;
    socklen_t size = sizeof error;
    // poll() also reports a refused connection as an event, so only SO_ERROR tells success from
    // failure.
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
        connect_error_ = error ? error : errno;
        return false;
    }
    return true;
}

BoundedSocket BoundedSocket::unix_stream(const std::string &name, bool abstract, Deadline deadline)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    // Leaves room for the closing NUL of a path. With Linux's 108 bytes, a path may have 107
    // characters and an abstract name 106 after its leading NUL.
    if (name.size() + offset >= sizeof address.sun_path) {
        BoundedSocket none;
        none.connect_error_ = ENAMETOOLONG;
        return none;
    }
    std::memcpy(address.sun_path + offset, name.data(), name.size());
    // An abstract name is all the bytes the length covers, so no closing NUL is counted. With
    // sun_path at offset 2, "ab" gives 2+1+2 = 5 as an abstract name and 2+2+1 = 5 as a path.
    const auto length =
        unsigned(offsetof(sockaddr_un, sun_path) + offset + name.size() + (abstract ? 0 : 1));
    BoundedSocket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket ||
        !socket.connect_to(reinterpret_cast<const sockaddr *>(&address), length, deadline)) {
        BoundedSocket none;
        none.connect_error_ = socket ? socket.connect_error_ : errno;
        return none;
    }
    return socket;
}

BoundedSocket BoundedSocket::tcp(const std::string &host, int port, Deadline deadline)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    BoundedSocket none;
    none.connect_error_ = ECONNREFUSED;
    if (::getaddrinfo(host.empty() ? nullptr : host.c_str(), std::to_string(port).c_str(), &hints,
                      &found) != 0)
        return none;
    for (const addrinfo *each = found; each; each = each->ai_next) {
        BoundedSocket socket(
            ::socket(each->ai_family, each->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (socket && socket.connect_to(each->ai_addr, each->ai_addrlen, deadline)) {
            ::freeaddrinfo(found);
            return socket;
        }
    }
    ::freeaddrinfo(found);
    return none;
}

// Does not wait for room: a full send buffer makes send() fail with EAGAIN, and the result is
// false, possibly after part of the data went out. MSG_NOSIGNAL keeps a closed peer from raising
// SIGPIPE, which would by default end the process.
bool BoundedSocket::send_all(const void *data, std::size_t size)
{
    const char *next = static_cast<const char *>(data);
    while (size > 0) {
        const ssize_t sent = ::send(fd_, next, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        next += sent;
        size -= std::size_t(sent);
    }
    return true;
}

// The deadline covers the whole reply, not each piece. Unless the result is whole, data may be
// partly filled.
BoundedSocket::Reply BoundedSocket::receive_all(void *data, std::size_t size, Deadline deadline)
{
    char *next = static_cast<char *>(data);
    while (size > 0) {
        pollfd waiting{fd_, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, milliseconds_left(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready != 1)
            return Reply::silent;
        const ssize_t got = ::recv(fd_, next, size, 0);
        // Readiness can prove false by the time of the read; the loop then polls again with the
        // time that is left.
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got <= 0)
            return Reply::closed;
        next += got;
        size -= std::size_t(got);
    }
    return Reply::whole;
}

} // namespace toolkit
