/*
 * Asks the loader for GTK 2's library without loading it, then drops the reference gained.
 */
#include "gtk2_process.h"

#include <dlfcn.h>

namespace toolkit {

bool gtk2_loaded()
{
    void *gtk = dlopen("libgtk-x11-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (!gtk)
        return false;
    dlclose(gtk);
    return true;
}

} // namespace toolkit
