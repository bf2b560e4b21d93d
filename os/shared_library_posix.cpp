#include "shared_library.h"

#include <dlfcn.h>

#include <utility>

namespace os {

LibraryReference LibraryReference::already_loaded(const char *file_name)
{
    // glibc matches the name against the SONAMEs of loaded objects too, so a library that the
    // host loaded by its full path or under another file name is found as well.
    return LibraryReference(dlopen(file_name, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD));
}

LibraryReference LibraryReference::load_for_process(const char *file_name)
{
    return LibraryReference(dlopen(file_name, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE));
}

void LibraryReference::release()
{
    if (handle_)
        dlclose(std::exchange(handle_, nullptr));
}

void *LibraryReference::symbol(const char *name) const
{
    return handle_ ? dlsym(handle_, name) : nullptr;
}

} // namespace os
