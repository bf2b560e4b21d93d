#include "shared_library.h"

#include <windows.h>

#include <utility>

namespace os {

LibraryReference LibraryReference::already_loaded(const char *file_name)
{
    HMODULE module = nullptr;
    // Without flags the call takes a reference, which release() gives back.
    if (!GetModuleHandleExA(0, file_name, &module))
        return LibraryReference();
    return LibraryReference(reinterpret_cast<void *>(module));
}

LibraryReference LibraryReference::load_for_process(const char *file_name)
{
    HMODULE module = LoadLibraryA(file_name);
    if (!module)
        return LibraryReference();
    // Pinned: FreeLibrary never unloads it now, whoever calls it.
    HMODULE pinned = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                       reinterpret_cast<LPCSTR>(module), &pinned);
    return LibraryReference(reinterpret_cast<void *>(module));
}

void LibraryReference::release()
{
    if (handle_)
        FreeLibrary(static_cast<HMODULE>(std::exchange(handle_, nullptr)));
}

void *LibraryReference::symbol(const char *name) const
{
    if (!handle_)
        return nullptr;
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

} // namespace os
