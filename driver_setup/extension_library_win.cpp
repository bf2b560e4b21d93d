#include "extension_library.h"

#include "os/module_folder_win.h"

#include <windows.h>

#include <string>

namespace driver_setup {

// The extension is installed beside this library. Its own imports (qbsupp.dll, Qt) are looked
// for in its folder first, and it is pinned: the installer unloads this library after each
// call, while the extension's application object lives until exit.
qbzetext_complete_info_fn extension_entry()
{
    static const qbzetext_complete_info_fn entry = []() -> qbzetext_complete_info_fn {
        const std::wstring folder = os::this_module_folder();
        if (folder.empty())
            return nullptr;
        const std::wstring path = folder + L"\\" EXTENSION_FILE_NAME;
        HMODULE library = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        if (!library)
            return nullptr;
        HMODULE pinned = nullptr;
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                           reinterpret_cast<LPCWSTR>(library), &pinned);
        return reinterpret_cast<qbzetext_complete_info_fn>(
            reinterpret_cast<void *>(GetProcAddress(library, "complete_info")));
    }();
    return entry;
}

} // namespace driver_setup
