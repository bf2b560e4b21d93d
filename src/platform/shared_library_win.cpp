#include "platform/shared_library.h"

#include <windows.h>

namespace platform {

SharedLibrary::SharedLibrary(const char *file_name)
    : handle_(reinterpret_cast<void *>(LoadLibraryA(file_name)))
{
}

SharedLibrary::~SharedLibrary()
{
    if (handle_)
        FreeLibrary(static_cast<HMODULE>(handle_));
}

void *SharedLibrary::symbol(const char *name) const
{
    if (!handle_)
        return nullptr;
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

} // namespace platform
