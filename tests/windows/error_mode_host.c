/* Loads a DLL of the chain by its full path and makes the call that loads the DLL after it:
 *   error_mode_host extension DLL  complete_info, which loads the extension's dialog half
 *   error_mode_host setup DLL      ConfigDSN adding a data source from the desktop window, which
 *                                  loads the setup's other half, and that the extension
 * Prints what the call gave; exits 0 when the DLL and its export were found, else 1. */
#include <windows.h>

#include <odbcinst.h>

#include <stdint.h>
#include <stdio.h>
#include <string.h>

typedef int32_t(__cdecl *complete_info_fn)(void *, void *, void *, void *, const uint32_t *);
typedef BOOL(WINAPI *config_dsn_fn)(HWND, WORD, LPCSTR, LPCSTR);

int main(int argc, char **argv)
{
    if (argc != 3 || (strcmp(argv[1], "extension") != 0 && strcmp(argv[1], "setup") != 0)) {
        fprintf(stderr, "usage: error_mode_host extension|setup DLL\n");
        return 2;
    }
    /* As a driver manager loads a setup DLL: its imports are looked for beside it. */
    HMODULE dll = LoadLibraryExA(argv[2], NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!dll) {
        fprintf(stderr, "error_mode_host: cannot load %s (error %lu)\n", argv[2], GetLastError());
        return 1;
    }
    if (strcmp(argv[1], "extension") == 0) {
        const complete_info_fn complete_info =
            (complete_info_fn)(void (*)(void))GetProcAddress(dll, "complete_info");
        if (!complete_info)
            return 1;
        printf("complete_info=%d\n", (int)complete_info(NULL, NULL, NULL, NULL, NULL));
    } else {
        const config_dsn_fn config_dsn =
            (config_dsn_fn)(void (*)(void))GetProcAddress(dll, "ConfigDSN");
        if (!config_dsn)
            return 1;
        printf("ConfigDSN=%d\n",
               config_dsn(GetDesktopWindow(), ODBC_ADD_DSN, "Quillbay ZET", "DSN=probe\0"));
    }
    return 0;
}
