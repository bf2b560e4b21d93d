// A socket that is connected and read within a deadline, for asking servers that may never
// answer.
#pragma once

#include <chrono>
#include <string>

struct sockaddr;

namespace toolkit {

using Deadline = std::chrono::steady_clock::time_point;

// Milliseconds left until the deadline, for poll(); 0 once it has passed.
int milliseconds_left(Deadline deadline);

// Whether a failed connection is one that a blocking connect would still be waiting for: a
// server whose queue of connections is full (it accepts none), or a host that does not reply.
bool connection_would_wait(int connect_error);

class BoundedSocket
{
public:
    BoundedSocket() = default;
    // A Unix socket at a path, or in the abstract namespace (the name without its leading NUL).
    static BoundedSocket unix_stream(const std::string &name, bool abstract, Deadline deadline);
    // The first address of host:port that takes the connection before the deadline.
    static BoundedSocket tcp(const std::string &host, int port, Deadline deadline);

    ~BoundedSocket();
    BoundedSocket(BoundedSocket &&other) noexcept;
    BoundedSocket &operator=(BoundedSocket &&other) noexcept;
    BoundedSocket(const BoundedSocket &) = delete;
    BoundedSocket &operator=(const BoundedSocket &) = delete;

    explicit operator bool() const { return fd_ >= 0; }
    // errno of the last failed connection, so the caller can tell "nobody there" from others.
    int connect_error() const { return connect_error_; }

    bool send_all(const void *data, std::size_t size);
    enum class Reply { whole, closed, silent };
    // Whether the peer sent size bytes (read into data), closed before, or had not sent them all
    // when the deadline passed.
    Reply receive_all(void *data, std::size_t size, Deadline deadline);

private:
    explicit BoundedSocket(int fd) : fd_(fd) {}
    bool connect_to(const sockaddr *address, unsigned length, Deadline deadline);

    int fd_ = -1;
    int connect_error_ = 0;
};

} // namespace toolkit
