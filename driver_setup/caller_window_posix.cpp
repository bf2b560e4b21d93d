#include "caller_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace driver_setup {

namespace {

// GTK 2, GDK and GObject, looked up in the process at run time: this library does not link GTK.
struct Gtk
{
    unsigned long (*widget_type)();
    unsigned long (*window_type)();
    int (*instance_is_a)(void *instance, unsigned long type);
    void *(*get_toplevel)(void *widget);
    void *(*get_window)(void *widget);
    unsigned long (*window_xid)(void *gdk_window);
    int (*window_origin)(void *gdk_window, int *x, int *y);
    void (*window_size)(void *gdk_window, int *width, int *height);
    int (*get_sensitive)(void *widget);
    void (*set_sensitive)(void *widget, int sensitive);
    void *(*ref)(void *object);
    void (*unref)(void *object);
    unsigned (*signal_lookup)(const char *name, unsigned long type);
    unsigned long (*handler_find)(void *instance, int mask, unsigned signal, unsigned detail,
                                  void *closure, void *function, void *data);
    void (*handler_block)(void *instance, unsigned long id);
    void (*handler_unblock)(void *instance, unsigned long id);
    int (*handler_is_connected)(void *instance, unsigned long id);
    void (*handler_disconnect)(void *instance, unsigned long id);
    unsigned long (*connect)(void *instance, const char *signal, void (*handler)(), void *data,
                             void *destroy_data, int flags);
};

template <typename Function> bool find(void *library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// Only in a process that has GTK 2 loaded already (the host's own); false when any is missing.
bool load(Gtk &gtk)
{
    void *library = dlopen("libgtk-x11-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (!library)
        return false;
    // GDK and GObject come with GTK, so its handle finds their functions too.
    const bool found = find(library, "gtk_widget_get_type", gtk.widget_type) &&
                       find(library, "gtk_window_get_type", gtk.window_type) &&
                       find(library, "g_type_check_instance_is_a", gtk.instance_is_a) &&
                       find(library, "gtk_widget_get_toplevel", gtk.get_toplevel) &&
                       find(library, "gtk_widget_get_window", gtk.get_window) &&
                       find(library, "gdk_x11_drawable_get_xid", gtk.window_xid) &&
                       find(library, "gdk_window_get_origin", gtk.window_origin) &&
                       find(library, "gdk_drawable_get_size", gtk.window_size) &&
                       find(library, "gtk_widget_get_sensitive", gtk.get_sensitive) &&
                       find(library, "gtk_widget_set_sensitive", gtk.set_sensitive) &&
                       find(library, "g_object_ref", gtk.ref) &&
                       find(library, "g_object_unref", gtk.unref) &&
                       find(library, "g_signal_lookup", gtk.signal_lookup) &&
                       find(library, "g_signal_handler_find", gtk.handler_find) &&
                       find(library, "g_signal_handler_block", gtk.handler_block) &&
                       find(library, "g_signal_handler_unblock", gtk.handler_unblock) &&
                       find(library, "g_signal_handler_is_connected", gtk.handler_is_connected) &&
                       find(library, "g_signal_handler_disconnect", gtk.handler_disconnect) &&
                       find(library, "g_signal_connect_data", gtk.connect);
    // Stays loaded: the host links it.
    dlclose(library);
    return found;
}

// Whether size bytes at address can be read, without reading them here: the kernel refuses to
// copy from an unmapped or unreadable page into a pipe.
bool readable(const void *address, size_t size)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return false;
    const bool copied = write(ends[1], address, size) == static_cast<ssize_t>(size);
    close(ends[0]);
    close(ends[1]);
    return copied;
}

// GObject's type check reads the instance's class and the class's type before it can answer,
// so a handle that is not an object at all (an X window id, say) is looked at this far first.
bool could_be_instance(const void *pointer)
{
    void *type_class = nullptr;
    if (!readable(pointer, sizeof type_class))
        return false;
    std::memcpy(&type_class, pointer, sizeof type_class);
    unsigned long type = 0;
    if (!readable(type_class, sizeof type))
        return false;
    std::memcpy(&type, type_class, sizeof type);
    // Types beyond the fundamental ones are the addresses of GObject's records of them.
    constexpr unsigned long last_fundamental_type = 255 << 2;
    return type <= last_fundamental_type ||
           readable(reinterpret_cast<const void *>(type), 4 * sizeof(void *));
}

// A GTK "delete-event" handler that ends the signal's emission as handled: nothing closes.
int refuse_close(void *, void *, void *)
{
    return 1;
}

constexpr int match_signal = 1 << 0;
constexpr int match_unblocked = 1 << 5;

// Makes each dialog or window without a parent that is shown while it lives transient for the
// caller's window, and centres it on that window unless it was placed already. Show comes
// before the native window maps, so the window manager reads WM_TRANSIENT_FOR and the position
// with the map request. Qt knows no geometry of a foreign window, so GDK tells the caller's.
class TransientForCaller : public QObject
{
public:
    TransientForCaller(QWindow *caller, std::function<QRect()> caller_geometry)
        : caller_(caller), caller_geometry_(std::move(caller_geometry))
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        QWindow *window = widget->windowHandle();
        // Dialogs and plain windows only: a menu or a tooltip keeps its own place.
        const Qt::WindowType type = widget->windowType();
        if ((type != Qt::Dialog && type != Qt::Window) || widget->parentWidget() || !window ||
            window->transientParent())
            return false;
        window->setTransientParent(caller_);
        // Moving marks the widget as placed, which keeps QDialog from centring it on the screen.
        const QRect caller = caller_geometry_();
        if (!widget->testAttribute(Qt::WA_Moved) && !caller.isEmpty())
            widget->move(centred(caller, widget->size(), widget->screen()));
        return false;
    }

private:
    static QPoint centred(const QRect &native, const QSize &size, const QScreen *screen)
    {
        // GDK's pixels are the device's.
        const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
        const QRect caller(QPoint(qRound(native.x() / ratio), qRound(native.y() / ratio)),
                           QSize(qRound(native.width() / ratio), qRound(native.height() / ratio)));
        QRect placed(QPoint(), size);
        placed.moveCenter(caller.center());
        if (screen) {
            const QRect available = screen->availableGeometry();
            placed.moveRight(std::min(placed.right(), available.right()));
            placed.moveBottom(std::min(placed.bottom(), available.bottom()));
            placed.moveLeft(std::max(placed.left(), available.left()));
            placed.moveTop(std::max(placed.top(), available.top()));
        }
        return placed.topLeft();
    }

    QWindow *const caller_;
    const std::function<QRect()> caller_geometry_;
};

} // namespace

struct CallerWindow::Held
{
    Gtk gtk{};
    void *toplevel = nullptr;
    bool made_insensitive = false;
    std::vector<unsigned long> blocked_handlers;
    unsigned long refusal = 0;
    std::unique_ptr<QWindow> foreign;
    std::unique_ptr<TransientForCaller> filter;

    ~Held()
    {
        if (filter)
            QCoreApplication::instance()->removeEventFilter(filter.get());
        if (refusal && gtk.handler_is_connected(toplevel, refusal))
            gtk.handler_disconnect(toplevel, refusal);
        for (const unsigned long handler : blocked_handlers) {
            if (gtk.handler_is_connected(toplevel, handler))
                gtk.handler_unblock(toplevel, handler);
        }
        if (made_insensitive)
            gtk.set_sensitive(toplevel, 1);
        gtk.unref(toplevel);
    }

    // The host's own handlers run before any connected later, and iodbcadm-gtk's destroys
    // its window: they wait while ours alone answers.
    void refuse_closing()
    {
        const unsigned signal = gtk.signal_lookup("delete-event", gtk.widget_type());
        if (!signal)
            return;
        while (const unsigned long handler =
                   gtk.handler_find(toplevel, match_signal | match_unblocked, signal, 0, nullptr,
                                    nullptr, nullptr)) {
            gtk.handler_block(toplevel, handler);
            blocked_handlers.push_back(handler);
        }
        refusal = gtk.connect(toplevel, "delete-event", reinterpret_cast<void (*)()>(&refuse_close),
                              nullptr, nullptr, 0);
    }

    // Under X only: elsewhere Qt's windows and GTK's do not share a window system.
    void make_ours_transient()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return;
        void *gdk_window = gtk.get_window(toplevel);
        const unsigned long xid = gdk_window ? gtk.window_xid(gdk_window) : 0;
        if (!xid)
            return;
        foreign.reset(QWindow::fromWinId(static_cast<WId>(xid)));
        if (!foreign)
            return;
        filter = std::make_unique<TransientForCaller>(foreign.get(), [this] {
            int x = 0, y = 0, width = 0, height = 0;
            if (void *now = gtk.get_window(toplevel)) {
                gtk.window_origin(now, &x, &y);
                gtk.window_size(now, &width, &height);
            }
            return QRect(x, y, width, height);
        });
        QCoreApplication::instance()->installEventFilter(filter.get());
    }
};

CallerWindow::CallerWindow(void *window)
{
    Gtk gtk;
    if (!window || !load(gtk) || !could_be_instance(window) ||
        !gtk.instance_is_a(window, gtk.widget_type()))
        return;
    void *toplevel = gtk.get_toplevel(window);
    if (!toplevel || !gtk.instance_is_a(toplevel, gtk.window_type()))
        return;
    held_ = std::make_unique<Held>();
    held_->gtk = gtk;
    held_->toplevel = gtk.ref(toplevel);
    if (gtk.get_sensitive(toplevel)) {
        gtk.set_sensitive(toplevel, 0);
        held_->made_insensitive = true;
    }
    held_->refuse_closing();
    held_->make_ours_transient();
}

CallerWindow::~CallerWindow() = default;

} // namespace driver_setup
