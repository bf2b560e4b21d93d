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
        // The extension's own loader of its dialog half, run first from this module, which lies
        // in the same folder: where the extension would answer as a Cancel does for want of it,
        // the request fails before anything is asked.
        if (!os::dialog_library_symbol("complete_info"))
            return nullptr;
        return reinterpret_cast<qbzetext_complete_info_fn>(
            reinterpret_cast<void *>(GetProcAddress(library, "complete_info")));
    }();
    return entry;
}

} // namespace driver_setup
