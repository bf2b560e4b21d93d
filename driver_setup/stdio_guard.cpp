/*
 * Asks the kernel who is at the far end of stdout's and stderr's descriptors, and empties the
 * stream's buffer where that is an X server. Descriptors 0 to 2 are then probed, and closed ones
 * filled.
 */
#include "stdio_guard.h"

#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <string_view>

namespace driver_setup {

namespace {

// Connected to an X server's socket: /tmp/.X11-unix/X<n>, also in the abstract namespace.
bool x_connection(int descriptor)
{
    struct stat status
    {
    };
    if (fstat(descriptor, &status) != 0 || !S_ISSOCK(status.st_mode))
        return false;
    sockaddr_un peer{};
    socklen_t length = sizeof peer;
    if (getpeername(descriptor, reinterpret_cast<sockaddr *>(&peer), &length) != 0 ||
        peer.sun_family != AF_UNIX || length <= offsetof(sockaddr_un, sun_path))
        return false;
    // The length bounds the view because an abstract name starts with a NUL, where a C string
    // would end.
    const std::string_view path(peer.sun_path, length - offsetof(sockaddr_un, sun_path));
    return path.find("/.X11-unix/X") != std::string_view::npos;
}

void open_if_closed(int descriptor)
{
    if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
        return;
    const int null_device = open("/dev/null", O_RDWR);
    // open takes the lowest free number, so with 0 closed it returns 0 itself, which must then
    // stay open.
    if (null_device >= 0 && null_device != descriptor) {
        dup2(null_device, descriptor);
        close(null_device);
    }
}

} // namespace

void keep_stdio_off_x_connections()
{
    for (FILE *stream : {stdout, stderr}) {
        const int descriptor = fileno(stream);
        // Drops the buffered bytes unwritten, where fflush would send them.
        if (descriptor >= 0 && x_connection(descriptor))
            __fpurge(stream);
    }
    for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        open_if_closed(descriptor);
}

} // namespace driver_setup
