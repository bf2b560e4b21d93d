#include "extension_library.h"

#include "os/dialog_library_win.h"
#include "os/module_names_win.h"

#include <windows.h>

namespace driver_setup {

// The extension is installed beside this library, and loaded as the extension loads its own
// dialog half. It is pinned: the installer unloads this library after each call, while the
// extension's application object lives until exit.
qbzetext_complete_info_fn extension_entry()
{
    static const qbzetext_complete_info_fn entry = []() -> qbzetext_complete_info_fn {
        const auto library =
            static_cast<HMODULE>(os::load_library_beside_this_module(os::extension_module));
        if (!library)
            return nullptr;
        HMODULE pinned = nullptr;
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                           reinterpret_cast<LPCWSTR>(library), &pinned);
        // The extension loads its dialog half from the same folder on its first call, and where
        // it cannot, answers as a Cancel does. Loaded here the same way, and kept as the
        // extension keeps it, a folder without it fails the request before anything is asked.
        const auto dialog =
            static_cast<HMODULE>(os::load_library_beside_this_module(os::extension_dialog_module));
        if (!dialog || !GetProcAddress(dialog, "complete_info"))
            return nullptr;
        return reinterpret_cast<qbzetext_complete_info_fn>(
            reinterpret_cast<void *>(GetProcAddress(library, "complete_info")));
    }();
    return entry;
}

} // namespace driver_setup
