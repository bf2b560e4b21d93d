// Which Qt platform a new application object would start, decided before Qt is asked: building
// a QApplication where its platform cannot start aborts, or ends, the whole process.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace toolkit {

struct QtPlatformChoice
{
    // The lowercase name of the platform Qt would start first; empty when Qt would find none.
    std::string name;
    // Qt starts it, and the process lives on (the server answers, the plugin loads).
    bool can_start = false;
    // A person sees its windows; nobody does on offscreen or minimal.
    bool seen = false;
    // What the check keeps for Qt while the choice lives: its connection to the X server (one
    // that has no other client resets as the last one leaves, dropping Qt if it connects
    // meanwhile), the plugin library it loaded and the plugin data it read, which Qt's own
    // start then finds at hand. Keep the choice until the application object is built.
    std::vector<std::shared_ptr<void>> held;
};

// Decided as Qt decides: the platforms named in QT_QPA_PLATFORM, else the ones this Qt
// tries by default, in turn; Qt goes on to the next only when a plugin is missing, does not load
// or finds no server, so the first one that gets past that decides. Waits for a display server
// at most a few seconds.
QtPlatformChoice qt_platform_choice();

} // namespace toolkit
