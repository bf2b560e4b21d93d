#include "platform/shared_library.h"

#include <dlfcn.h>

namespace platform {

void *load_library_for_process(const char *file_name)
{
    return dlopen(file_name, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
}

void *library_symbol(void *library, const char *name)
{
    return library ? dlsym(library, name) : nullptr;
}

} // namespace platform
