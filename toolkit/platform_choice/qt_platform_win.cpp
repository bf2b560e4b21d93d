#include "qt_platform.h"

#include "os/dialog_library_win.h"
#include "os/module_folder_win.h"

#include <windows.h>

#include <cwctype>
#include <string>
#include <vector>

namespace toolkit {

namespace {

std::wstring environment(const wchar_t *name)
{
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0)
        return {};
    std::wstring value(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(name, &value[0], size);
    value.resize(length < size ? length : 0);
    return value;
}

std::vector<std::wstring> split(const std::wstring &text, wchar_t separator)
{
    std::vector<std::wstring> parts;
    std::wstring::size_type start = 0;
    for (;;) {
        const std::wstring::size_type end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::wstring::npos)
            return parts;
        start = end + 1;
    }
}

std::wstring lowercase(std::wstring text)
{
    for (wchar_t &c : text)
        c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

// The folders Qt searches for platform plugins, in its order: QT_QPA_PLATFORM_PLUGIN_PATH
// itself, then "platforms" in each library path: the extension's folder (added before the
// application object is built), QT_PLUGIN_PATH, the plugins of Qt's prefix (the folder above
// Qt6Core.dll's, or that folder itself when it is the program's) and the program's folder.
std::vector<std::wstring> platform_plugin_folders()
{
    std::vector<std::wstring> folders;
    const std::wstring direct = environment(L"QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!direct.empty())
        folders.push_back(direct);
    std::vector<std::wstring> library_paths;
    library_paths.push_back(os::this_module_folder());
    for (const std::wstring &path : split(environment(L"QT_PLUGIN_PATH"), L';'))
        library_paths.push_back(path);
    const std::wstring program = os::loaded_module_folder(nullptr);
    const std::wstring qt_core = os::loaded_module_folder(L"Qt6Core.dll");
    if (!qt_core.empty())
        library_paths.push_back(lowercase(qt_core) == lowercase(program)
                                    ? qt_core + L"\\plugins"
                                    : qt_core + L"\\..\\plugins");
    library_paths.push_back(program);
    for (const std::wstring &path : library_paths)
        if (!path.empty())
            folders.push_back(path + L"\\platforms");
    return folders;
}

// The plugin Qt would take: the first file of that name along its folders; empty if none.
std::wstring first_plugin(const std::wstring &file_name)
{
    for (const std::wstring &folder : platform_plugin_folders()) {
        const std::wstring path = folder + L'\\' + file_name;
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            return path;
    }
    return {};
}

bool plugin_loads(const std::wstring &path)
{
    // As Qt loads it: by full path, with the Qt DLLs it imports already in the process.
    const HMODULE plugin = static_cast<HMODULE>(os::load_library_quietly(path.c_str(), 0));
    if (!plugin)
        return false;
    const bool is_plugin = GetProcAddress(plugin, "qt_plugin_instance") != nullptr;
    FreeLibrary(plugin);
    return is_plugin;
}

// Whether a top-level window can be made and seen. A service's window station (session 0's
// non-interactive one) has no visible desktop: its windows would wait for a click that never
// comes. Where no window can be made at all (Wine without a display), Qt's windows fail one by
// one and its dialog's loop waits for ever. A hidden popup tries what Qt's first window needs.
bool windows_can_show()
{
    USEROBJECTFLAGS flags{};
    const HWINSTA station = GetProcessWindowStation();
    if (!station || !GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, nullptr) ||
        !(flags.dwFlags & WSF_VISIBLE))
        return false;
    const HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1,
                                        nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window)
        return false;
    DestroyWindow(window);
    return true;
}

} // namespace

// The plugins decide, where Qt will look for them, and Qt shows its fatal message box and ends
// the process when none loads. The platforms of QT_QPA_PLATFORM (a ';' list, "name:options",
// any case) are tried in turn, else "windows". The first that loads is Qt's; one whose windows
// are seen (windows, direct2d) then starts only where a window can show.
QtPlatformChoice qt_platform_choice()
{
    std::wstring names = environment(L"QT_QPA_PLATFORM");
    if (names.empty())
        names = L"windows";
    for (const std::wstring &entry : split(names, L';')) {
        const std::wstring name = lowercase(entry.substr(0, entry.find(L':')));
        if (name.empty())
            continue;
        const std::wstring plugin = first_plugin(L"q" + name + L".dll");
        if (plugin.empty() || !plugin_loads(plugin))
            continue;
        const bool seen = name == L"windows" || name == L"direct2d";
        std::string narrow_name;
        for (const wchar_t c : name)
            narrow_name.push_back(static_cast<char>(c));
        return {narrow_name, !seen || windows_can_show(), seen, {}};
    }
    return {};
}

} // namespace toolkit
