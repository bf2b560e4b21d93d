// On Windows a program's argv is its command line in the ANSI code page, where a character the
// code page lacks becomes a look-alike or '?': dsn-setup would then set up another name or value
// than the one given. Elsewhere argv is the command line itself.
#pragma once

#include <QString>

#if defined(_WIN32)
// Why the arguments cannot be taken as argv holds them, or empty.
QString command_line_error();
#else
inline QString command_line_error()
{
    return {};
}
#endif
