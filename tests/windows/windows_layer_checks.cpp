// Runs under Wine, built of the objects the extension is built of: loads qbzetext.dll as a
// Windows host does and checks it as a module (its exports by name and by ordinal, DllMain,
// config_name's buffer), then the Windows layer below the dialog: the current directory through
// GetCurrentDirectoryA, and ODBC.INI read through odbccp32.dll from the registry. Prints one FAIL
// line per failed check.
// Usage: windows_layer_checks.exe            the module and the installer (qbzetext.dll beside)
//        windows_layer_checks.exe directory  the current directory, in a process of its own:
//                                            once a process's directory was longer than about
//                                            512 bytes, Wine 8's LoadLibrary crashes in it

#include "odbc/installer/odbc_installer.h"
#include "os/current_directory.h"
#include "qbzetext.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <string>

namespace {

int failures = 0;

void check(bool passed, const std::string &what)
{
    if (!passed) {
        std::printf("FAIL: %s\n", what.c_str());
        ++failures;
    }
}

template <typename Function> Function as(FARPROC address)
{
    return reinterpret_cast<Function>(reinterpret_cast<void *>(address));
}

using DllMainFunction = BOOL(WINAPI *)(HINSTANCE, DWORD, LPVOID);

void check_exports(HMODULE dll)
{
    std::printf("# exports by name and by ordinal\n");
    const struct
    {
        const char *name;
        WORD ordinal;
    } exports[] = {{"DllMain", 1}, {"complete_info", 2}, {"config_name", 3}};
    for (const auto &entry : exports) {
        const FARPROC by_name = GetProcAddress(dll, entry.name);
        const FARPROC by_ordinal = GetProcAddress(dll, MAKEINTRESOURCEA(entry.ordinal));
        check(by_name != nullptr, std::string("no export named ") + entry.name);
        check(by_name == by_ordinal,
              std::string(entry.name) + " is not ordinal " + std::to_string(entry.ordinal));
    }
    check(GetProcAddress(dll, MAKEINTRESOURCEA(4)) == nullptr, "an export at ordinal 4");
}

DWORD WINAPI idle_thread(LPVOID)
{
    return 0;
}

void check_dll_main(HMODULE dll)
{
    std::printf("# DllMain for every reason\n");
    const auto dll_main = as<DllMainFunction>(GetProcAddress(dll, MAKEINTRESOURCEA(1)));
    if (!dll_main)
        return check(false, "no DllMain");
    const struct
    {
        DWORD reason;
        const char *name;
    } reasons[] = {{DLL_PROCESS_ATTACH, "DLL_PROCESS_ATTACH"},
                   {DLL_THREAD_ATTACH, "DLL_THREAD_ATTACH"},
                   {DLL_THREAD_DETACH, "DLL_THREAD_DETACH"},
                   {DLL_PROCESS_DETACH, "DLL_PROCESS_DETACH"}};
    int reserved = 0;
    for (const auto &entry : reasons) {
        for (LPVOID reserved_value : {static_cast<LPVOID>(nullptr), static_cast<LPVOID>(&reserved)})
            check(dll_main(dll, entry.reason, reserved_value) == TRUE,
                  std::string("DllMain(") + entry.name + ") is not TRUE");
    }
    // The loader's own calls: a thread's start and end, and a second load and unload.
    HANDLE thread = CreateThread(nullptr, 0, idle_thread, nullptr, 0, nullptr);
    check(thread && WaitForSingleObject(thread, 10000) == WAIT_OBJECT_0,
          "a thread did not run with the DLL loaded");
    if (thread)
        CloseHandle(thread);
    HMODULE again = LoadLibraryA("qbzetext.dll");
    check(again == dll, "a second LoadLibrary gave another module");
    check(again && FreeLibrary(again), "FreeLibrary of the second load failed");
}

void check_config_name(HMODULE dll)
{
    std::printf("# config_name\n");
    const auto config_name = as<qbzetext_config_name_fn>(GetProcAddress(dll, "config_name"));
    if (!config_name)
        return check(false, "no config_name");
    char *first = config_name();
    char *second = config_name();
    const char expected[] = "Software\\Quillbay ZET\\Configuration";
    for (char *buffer : {first, second}) {
        check(buffer && std::strcmp(buffer, expected) == 0,
              std::string("config_name gave '") + (buffer ? buffer : "(null)") + "'");
        // The C run-time's heap, which the caller's free() releases: 37 bytes of it.
        check(buffer && _msize(buffer) == 37, "config_name's buffer is not 37 bytes of the heap");
    }
    check(first != second, "two calls gave the same buffer");
    std::free(first);
    std::free(second);
}

std::wstring widen(const std::string &text)
{
    return std::wstring(text.begin(), text.end());
}

void check_current_directory()
{
    std::printf("# the current directory through GetCurrentDirectoryA\n");
    char temp[MAX_PATH];
    const DWORD temp_length = GetTempPathA(sizeof temp, temp);
    check(temp_length > 0 && temp_length < sizeof temp, "no temporary folder");
    const std::string base = std::string(temp) + "qbzetext-cwd";
    CreateDirectoryA(base.c_str(), nullptr);

    check(SetCurrentDirectoryA(base.c_str()), "cannot enter " + base);
    check(os::current_directory() == base,
          "current directory '" + os::current_directory() + "', not '" + base + "'");

    // Near MAX_PATH the directory comes back whole. Deeper than MAX_PATH, or than the 512-byte
    // buffer, the ANSI function cannot report it, and the setup gets an empty text instead of
    // a cut or overrun one.
    const struct
    {
        std::size_t length;
        bool whole;
    } depths[] = {{250, true}, {300, false}, {600, false}};
    std::string deep = base;
    for (const auto &depth : depths) {
        while (deep.size() < depth.length) {
            deep +=
                "\\" + std::string(std::min<std::size_t>(100, depth.length - deep.size() - 1), 'd');
            CreateDirectoryW((L"\\\\?\\" + widen(deep)).c_str(), nullptr);
        }
        const std::string length = std::to_string(deep.size());
        if (!SetCurrentDirectoryW((L"\\\\?\\" + widen(deep)).c_str())) {
            check(false, "cannot enter a directory of " + length + " bytes");
            continue;
        }
        const std::string got = os::current_directory();
        check(got == (depth.whole ? deep : std::string()),
              "a directory of " + length + " bytes gave '" + got + "'");
    }

    // A directory whose name the ANSI code page holds comes back in it; one it lacks a character
    // of is no directory it can name (a look-alike or '?' would name another or none): empty.
    const struct
    {
        const wchar_t *name;
        std::string expected;
    } names[] = {{L"M\u00fcller", base + "\\M\xfcller"}, {L"\u03a9mega", ""}};
    for (const auto &name : names) {
        const std::wstring path = widen(base) + L"\\" + name.name;
        CreateDirectoryW(path.c_str(), nullptr);
        if (!SetCurrentDirectoryW(path.c_str())) {
            check(false, "cannot enter a directory of a name outside ASCII");
            continue;
        }
        const std::string got = os::current_directory();
        check(got == name.expected, "a directory of a name outside ASCII gave '" + got +
                                        "', not '" + name.expected + "'");
    }
    SetCurrentDirectoryA(temp);
}

void check_odbc_ini()
{
    std::printf("# ODBC.INI in the registry through odbccp32.dll\n");
    const char dsn[] = "QuillbayWine";
    const std::string key = std::string("Software\\ODBC\\ODBC.INI\\") + dsn;
    const std::string long_value(300, 'v');
    const struct
    {
        const char *entry;
        std::string value;
    } stored[] = {{"schema_path", "C:\\zet\\schema"},
                  {"sort_mem_size", "96"},
                  {"data_path", "C:\\Daten\\\xE4nderungen"},
                  {"rs_path", long_value}};
    HKEY section = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &section,
                        nullptr) != ERROR_SUCCESS)
        return check(false, "cannot create HKCU\\" + key);
    for (const auto &entry : stored)
        RegSetValueExA(section, entry.entry, 0, REG_SZ,
                       reinterpret_cast<const BYTE *>(entry.value.c_str()),
                       DWORD(entry.value.size() + 1));
    RegCloseKey(section);

    const auto &installer = odbc_installer::OdbcInstaller::system();
    check(installer.available(), "odbccp32.dll has no SQLGetPrivateProfileString");
    const struct
    {
        const char *section;
        const char *entry;
        const char *fallback;
        std::string expected;
    } reads[] = {
        {dsn, "schema_path", "", "C:\\zet\\schema"},
        {dsn, "sort_mem_size", "4", "96"},
        {dsn, "data_path", "", "C:\\Daten\\\xE4nderungen"}, // Latin-1 stays as it is
        {dsn, "rs_path", "", long_value},                   // longer than a profile buffer: whole
        {dsn, "blob_path", "fallback", "fallback"},         // entry absent
        {"QuillbayNoSuchSource", "schema_path", "fallback", "fallback"},
        {"", "schema_path", "fallback", "fallback"}, // no section has an empty name
    };
    for (const auto &read : reads) {
        const std::string got = installer.read_odbc_ini(read.section, read.entry, read.fallback);
        check(got == read.expected, std::string("[") + read.section + "] " + read.entry +
                                        " read '" + got + "', not '" + read.expected + "'");
    }
    RegDeleteKeyA(HKEY_CURRENT_USER, key.c_str());
}

int finish()
{
    if (failures) {
        std::printf("%d checks failed\n", failures);
        return 1;
    }
    std::printf("all checks passed\n");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "directory") == 0) {
        check_current_directory();
        return finish();
    }
    HMODULE dll = LoadLibraryA("qbzetext.dll");
    if (!dll) {
        std::printf("FAIL: LoadLibrary(qbzetext.dll) failed with error %lu\n", GetLastError());
        return 1;
    }
    char name[MAX_PATH];
    GetModuleFileNameA(dll, name, sizeof name);
    std::printf("# loaded %s\n", name);
    check_exports(dll);
    check_dll_main(dll);
    check_config_name(dll);
    check_odbc_ini();
    check(FreeLibrary(dll), "FreeLibrary failed");
    return finish();
}
