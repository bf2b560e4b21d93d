// Which Qt platform a new application object would start, decided before Qt is asked: building
// a QApplication where its platform cannot start aborts, or ends, the whole process.
#pragma once

#include <string>

namespace platform {

struct QtPlatformChoice
{
    // The lowercase name of the platform Qt would start first; empty when Qt would find none.
    std::string name;
    // Qt starts it, and the process lives on (the server answers, the plugin loads).
    bool can_start = false;
    // A person sees its windows; nobody does on offscreen or minimal.
    bool seen = false;
};

// Decided as Qt 6.4 decides: the platforms named in QT_QPA_PLATFORM, else the ones this Qt
// tries by default, in turn; Qt goes on to the next only when a plugin is missing, does not load
// or finds no server, so the first one that gets past that decides. Waits for a display server
// at most a few seconds.
QtPlatformChoice qt_platform_choice();

} // namespace platform
