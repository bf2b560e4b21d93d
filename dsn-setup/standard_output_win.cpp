#include "standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <io.h>

namespace {

bool output_was_closed = false;

} // namespace

// Windows raises no signal for a pipe nobody reads: the write fails. A program started without
// a standard output (from a GUI, or with it closed) has no handle behind descriptor 1.
void guard_standard_streams()
{
    const intptr_t handle = _get_osfhandle(_fileno(stdout));
    output_was_closed = handle == -1 || handle == -2;
}

// Through stdio in text mode: a line ends in CR LF, as on the console.
QString print(const QByteArray &text)
{
    if (output_was_closed)
        return QStringLiteral("cannot write to standard output: it is closed");
    errno = 0;
    const std::size_t written = std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
    if (std::fflush(stdout) != 0 || written != std::size_t(text.size())) {
        const int error = errno ? errno : EIO;
        std::clearerr(stdout);
        return QStringLiteral("cannot write to standard output: %1")
            .arg(QString::fromLocal8Bit(std::strerror(error)));
    }
    return {};
}
