#include "dialog_library_win.h"

#include "module_folder_win.h"
#include "module_names_win.h"

#include <windows.h>

#include <string>

namespace os {

namespace {

INIT_ONCE dialog_library_once = INIT_ONCE_STATIC_INIT;
HMODULE dialog_library = nullptr;

BOOL CALLBACK load_dialog_library(PINIT_ONCE, PVOID, PVOID *)
{
    dialog_library = static_cast<HMODULE>(load_library_beside_this_module(extension_dialog_module));
    return TRUE;
}

} // namespace

void *load_library_quietly(const wchar_t *path, unsigned long flags)
{
    DWORD previous_mode = 0;
    const BOOL mode_set =
        SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previous_mode);
    HMODULE library = LoadLibraryExW(path, nullptr, flags);
    const DWORD error = GetLastError();
    if (mode_set)
        SetThreadErrorMode(previous_mode, nullptr);
    SetLastError(error);
    return library;
}

void *load_library_beside_this_module(const wchar_t *file_name)
{
    const std::wstring folder = this_module_folder();
    if (folder.empty())
        return nullptr;
    const std::wstring path = folder + L'\\' + file_name;
    // The altered search order looks for the DLL's imports in its own folder first; the
    // process's DLL search path itself stays as the host set it.
    return load_library_quietly(path.c_str(), LOAD_WITH_ALTERED_SEARCH_PATH);
}

void *dialog_library_symbol(const char *name)
{
    InitOnceExecuteOnce(&dialog_library_once, load_dialog_library, nullptr, nullptr);
    if (!dialog_library)
        return nullptr;
    return reinterpret_cast<void *>(GetProcAddress(dialog_library, name));
}

} // namespace os
