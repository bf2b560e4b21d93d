// qbzetsetup.dll: the installer loads it by full path from the registry, and Windows would look
// for its imports beside the program that called, not beside it. So it imports only Windows'
// own DLLs and forwards each call to the real setup, qbzetsetup_dialog.dll in its own folder,
// which brings Qt, the support library and mingw's runtime from there.
#include "platform/dialog_library_win.h"
#include "platform/module_folder_win.h"

#include <windows.h>

#include <odbcinst.h>

#include <string>

namespace {

constexpr wchar_t setup_library_name[] = L"qbzetsetup_dialog.dll";

using ConfigDsnFunction = BOOL(INSTAPI *)(HWND, WORD, LPCSTR, LPCSTR);

INIT_ONCE setup_once = INIT_ONCE_STATIC_INIT;
ConfigDsnFunction real_config_dsn = nullptr;

BOOL CALLBACK load_setup_library(PINIT_ONCE, PVOID, PVOID *)
{
    // Kept for the process, as the real setup pins itself: what it posts and the application
    // object it builds outlive the call.
    const auto library =
        static_cast<HMODULE>(platform::load_library_beside_this_module(setup_library_name));
    if (library)
        real_config_dsn = reinterpret_cast<ConfigDsnFunction>(
            reinterpret_cast<void (*)()>(GetProcAddress(library, "ConfigDSN")));
    return TRUE;
}

// The message lives until the process ends: the installer keeps the pointer it is posted with.
void post_cannot_load()
{
    static std::string message;
    if (message.empty()) {
        const std::wstring text = L"cannot load " + std::wstring(setup_library_name) + L" from " +
                                  platform::this_module_folder();
        const int size =
            WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
        if (size > 0) {
            std::string converted(static_cast<std::string::size_type>(size), '\0');
            WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, &converted[0], size, nullptr, nullptr);
            converted.resize(static_cast<std::string::size_type>(size - 1));
            message = converted;
        }
    }
    SQLPostInstallerError(ODBC_ERROR_REQUEST_FAILED,
                          message.empty() ? "cannot load qbzetsetup_dialog.dll" : message.c_str());
}

} // namespace

extern "C" BOOL INSTAPI ConfigDSN(HWND window, WORD request, LPCSTR driver, LPCSTR attributes)
{
    try {
        InitOnceExecuteOnce(&setup_once, load_setup_library, nullptr, nullptr);
        if (!real_config_dsn) {
            post_cannot_load();
            return FALSE;
        }
        return real_config_dsn(window, request, driver, attributes);
    } catch (...) {
        return FALSE;
    }
}
