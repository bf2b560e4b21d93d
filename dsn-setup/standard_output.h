// dsn-setup's standard output, whose failures are reported rather than lost.
#pragma once

#include <QByteArray>
#include <QString>

// Call first in main. Writing to a closed pipe then fails with EPIPE instead of killing the
// program; a closed standard stream is opened on /dev/null, so that no file the program opens
// later takes its number and receives its output.
void guard_standard_streams();

// Writes text to standard output; empty on success, else why it failed.
QString print(const QByteArray &text);
