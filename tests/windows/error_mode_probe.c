/* Stands in for one DLL of the Windows load chain, to show how the DLL that loads it loads it:
 * at its load it writes "quiet" into FILE.mode beside itself (FILE its own file name) where the
 * loading thread has Windows' error boxes off (SEM_FAILCRITICALERRORS and
 * SEM_NOOPENFILEERRORBOX), else "boxes". Its exports answer as the DLL it stands in for would
 * where nothing happens: no pair appended, ConfigDSN done. */
#include <windows.h>

#include <stdint.h>

static void write_mode(HINSTANCE instance)
{
    const UINT quiet = SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX;
    const char *mode =
        ((GetThreadErrorMode() | GetErrorMode()) & quiet) == quiet ? "quiet" : "boxes";
    wchar_t path[MAX_PATH + 8];
    const DWORD length = GetModuleFileNameW(instance, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    lstrcpyW(path + length, L".mode");
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, mode, (DWORD)lstrlenA(mode), &written, NULL);
    CloseHandle(file);
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH)
        write_mode(instance);
    return TRUE;
}

__declspec(dllexport) int32_t __cdecl complete_info(void *list, void *unused2, void *unused3,
                                                    void *unused4, const uint32_t *host_record)
{
    (void)list, (void)unused2, (void)unused3, (void)unused4, (void)host_record;
    return 100;
}

__declspec(dllexport) char *__cdecl config_name(void)
{
    return NULL;
}

__declspec(dllexport) BOOL WINAPI
    ConfigDSN(HWND window, WORD request, LPCSTR driver, LPCSTR attributes)
{
    (void)window, (void)request, (void)driver, (void)attributes;
    return TRUE;
}
