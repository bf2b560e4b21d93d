// Keeps a GTK 2 host's window from starting a second setup while ours is open: iodbcadm-gtk
// passes its dialog as the window handle and would otherwise take another click on Add.
#pragma once

namespace setup {

class InsensitiveParent
{
public:
    // Makes window insensitive when this is a GTK 2 process and window is a sensitive widget.
    explicit InsensitiveParent(void *window);
    // Makes it sensitive again.
    ~InsensitiveParent();
    InsensitiveParent(const InsensitiveParent &) = delete;
    InsensitiveParent &operator=(const InsensitiveParent &) = delete;

private:
    using SetSensitive = void (*)(void *widget, int sensitive);
    void *widget_ = nullptr;
    SetSensitive set_sensitive_ = nullptr;
};

} // namespace setup
