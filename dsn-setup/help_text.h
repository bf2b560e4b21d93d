// dsn-setup's help and advice, as they are on this platform.
#pragma once

#include <QString>

// The summary of the options and the exit statuses that --help prints after the usage.
extern const char help_text[];

// What to look at when no Qt platform can start here (why: which platform, and why not).
QString no_platform_message(const QString &why);
