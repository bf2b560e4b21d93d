// The window of a GTK 2 host while our windows are open over it. iodbcadm-gtk passes its own
// window as the window handle and runs its events through the same GLib loop as ours, so that,
// left alone, its window would take another click on Add, could be closed (and destroyed under
// the call it is waiting in), and would be raised over our modal windows by any window manager,
// since nothing tied them to it.
#pragma once

#include <memory>

namespace driver_setup {

class CallerWindow
{
public:
    // When this is a GTK 2 process and window is a widget: makes its top-level window
    // insensitive, refuses its closing, and makes each of our top-level windows shown from now
    // on transient for it (under X), which also centres our dialogs on it.
    explicit CallerWindow(void *window);
    // Undoes all of it.
    ~CallerWindow();
    CallerWindow(const CallerWindow &) = delete;
    CallerWindow &operator=(const CallerWindow &) = delete;

private:
    struct Held;
    std::unique_ptr<Held> held_;
};

} // namespace driver_setup
