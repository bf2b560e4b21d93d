// qbzetsetup.dll: the installer loads it by full path from the registry, and Windows would look
// for its imports beside the program that called, not beside it. So it imports only Windows'
// own DLLs and forwards each call, ConfigDSN and ConfigDSNW, to the real setup,
// qbzetsetup_dialog.dll in its own folder, which brings Qt, the support library and mingw's
// runtime from there.
#include "os/dialog_library_win.h"
#include "os/module_folder_win.h"
#include "os/module_names_win.h"

#include <windows.h>

#include <odbcinst.h>

#include <string>

namespace {

using ConfigDsnFunction = BOOL(INSTAPI *)(HWND, WORD, LPCSTR, LPCSTR);
using ConfigDsnWideFunction = BOOL(INSTAPI *)(HWND, WORD, LPCWSTR, LPCWSTR);

INIT_ONCE setup_once = INIT_ONCE_STATIC_INIT;
ConfigDsnFunction real_config_dsn = nullptr;
ConfigDsnWideFunction real_config_dsn_wide = nullptr;

template <typename Function> Function exported(HMODULE library, const char *name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

BOOL CALLBACK load_setup_library(PINIT_ONCE, PVOID, PVOID *)
{
    // Kept for the process, as the real setup pins itself: what it posts and the application
    // object it builds outlive the call.
    const auto library =
        static_cast<HMODULE>(os::load_library_beside_this_module(os::setup_dialog_module));
    if (library) {
        real_config_dsn = exported<ConfigDsnFunction>(library, "ConfigDSN");
        real_config_dsn_wide = exported<ConfigDsnWideFunction>(library, "ConfigDSNW");
    }
    return TRUE;
}

// The message lives until the process ends: the installer keeps the pointer it is posted with.
// Posted wide, so that a folder the ANSI code page lacks a character of is named whole.
void post_cannot_load()
{
    static const std::wstring message = L"cannot load " + std::wstring(os::setup_dialog_module) +
                                        L" from " + os::this_module_folder();
    SQLPostInstallerErrorW(ODBC_ERROR_REQUEST_FAILED, message.c_str());
}

// An export of the real setup, loaded once; null, with the error posted, where it is missing.
template <typename Function> Function real(const Function &function)
{
    InitOnceExecuteOnce(&setup_once, load_setup_library, nullptr, nullptr);
    if (!function)
        post_cannot_load();
    return function;
}

// The call handed to the real setup's export; FALSE where it is missing. Nothing thrown crosses
// into the installer.
template <typename Function, typename... Arguments>
BOOL forwarded(const Function &function, Arguments... arguments)
{
    try {
        const Function config_dsn = real(function);
        return config_dsn ? config_dsn(arguments...) : FALSE;
    } catch (...) {
        return FALSE;
    }
}

} // namespace

extern "C" BOOL INSTAPI ConfigDSN(HWND window, WORD request, LPCSTR driver, LPCSTR attributes)
{
    return forwarded(real_config_dsn, window, request, driver, attributes);
}

extern "C" BOOL INSTAPI ConfigDSNW(HWND window, WORD request, LPCWSTR driver, LPCWSTR attributes)
{
    return forwarded(real_config_dsn_wide, window, request, driver, attributes);
}
