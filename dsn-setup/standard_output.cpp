#include "standard_output.h"

#include "os/whole_write.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

bool output_was_closed = false;

} // namespace

void guard_standard_streams()
{
    std::signal(SIGPIPE, SIG_IGN);
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number: this one, as the ones below it are open.
        ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (fd == STDOUT_FILENO)
            output_was_closed = true;
    }
}

QString print(const QByteArray &text)
{
    if (output_was_closed)
        return QStringLiteral("cannot write to standard output: it is closed");
    if (!os::write_whole(STDOUT_FILENO, {text.constData(), std::size_t(text.size())}))
        return QStringLiteral("cannot write to standard output: %1")
            .arg(QString::fromLocal8Bit(strerror(errno)));
    return {};
}
