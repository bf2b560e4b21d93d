#include "insensitive_parent.h"

#include <dlfcn.h>

namespace setup {

namespace {

// GTK and GObject, looked up in the process at run time: this library does not link GTK.
using GetType = unsigned long (*)();
using InstanceIsA = int (*)(void *instance, unsigned long type);
using GetSensitive = int (*)(void *widget);

template <typename Function> Function symbol(void *library, const char *name)
{
    return reinterpret_cast<Function>(dlsym(library, name));
}

} // namespace

InsensitiveParent::InsensitiveParent(void *window)
{
    if (!window)
        return;
    // Stays loaded: the host links it.
    void *gtk = dlopen("libgtk-x11-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (!gtk)
        return;
    const auto widget_type = symbol<GetType>(gtk, "gtk_widget_get_type");
    const auto instance_is_a = symbol<InstanceIsA>(gtk, "g_type_check_instance_is_a");
    const auto get_sensitive = symbol<GetSensitive>(gtk, "gtk_widget_get_sensitive");
    const auto set_sensitive = symbol<SetSensitive>(gtk, "gtk_widget_set_sensitive");
    if (widget_type && instance_is_a && get_sensitive && set_sensitive &&
        instance_is_a(window, widget_type()) && get_sensitive(window)) {
        set_sensitive(window, 0);
        widget_ = window;
        set_sensitive_ = set_sensitive;
    }
    dlclose(gtk);
}

InsensitiveParent::~InsensitiveParent()
{
    if (widget_)
        set_sensitive_(widget_, 1);
}

} // namespace setup
