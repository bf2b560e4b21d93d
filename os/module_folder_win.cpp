#include "module_folder_win.h"

#include <windows.h>

namespace os {

namespace {

std::wstring folder_of(HMODULE module)
{
    // Long paths exceed MAX_PATH: grow until the name fits.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(module, &path[0], static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        if (path.size() >= 32768)
            return {};
        path.resize(path.size() * 2);
    }
    const std::wstring::size_type separator = path.find_last_of(L"\\/");
    if (separator == std::wstring::npos)
        return {};
    return path.substr(0, separator);
}

} // namespace

std::wstring this_module_folder()
{
    HMODULE module = nullptr;
    // Any address of this file's code names the module it is linked into.
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&this_module_folder), &module))
        return {};
    return folder_of(module);
}

std::wstring loaded_module_folder(const wchar_t *module_name)
{
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, module_name, &module))
        return {};
    return folder_of(module);
}

} // namespace os
