#include "platform/shared_library.h"

#include <windows.h>

namespace platform {

// Nothing calls FreeLibrary: the module stays until the process ends.
void *load_library_for_process(const char *file_name)
{
    return reinterpret_cast<void *>(LoadLibraryA(file_name));
}

void *library_symbol(void *library, const char *name)
{
    if (!library)
        return nullptr;
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(library), name));
}

} // namespace platform
