/* A Windows program that drives the driver's setup DLL the way ODBC applications do, through
 * odbccp32.dll's SQLConfigDataSource, and reads back what the installer holds.
 *
 *   register SETUP_DLL DRIVER_DLL     the driver "Quillbay ZET" in ODBCINST.INI, Setup= the DLL
 *   config [--window] REQUEST [KEY=VALUE ...]
 *                                     SQLConfigDataSource for "Quillbay ZET"; with --window from
 *                                     a top-level window of its own, whose handle it passes
 *   configw [--window] REQUEST [KEY=VALUE ...]
 *                                     the same through SQLConfigDataSourceW, as Unicode programs
 *                                     (the ODBC administrator among them) call it
 *   direct [--window] SETUP_DLL REQUEST [KEY=VALUE ...]
 *                                     ConfigDSN of the DLL, loaded by its full path and called
 *                                     as a driver manager does, in the user's config mode; with
 *                                     --window from a window of its own, else without one; a
 *                                     refusal's errors follow its result
 *   read user|system DSN KEY...       each entry as SQLGetPrivateProfileString reads it
 *   read-wide user|system DSN KEY...  each entry as SQLGetPrivateProfileStringW reads it, printed
 *                                     in UTF-8
 *   post CODE                         whether SQLPostInstallerError reaches SQLInstallerError
 *
 * config prints "result=1", or "result=0" and each error as "error=CODE MESSAGE"; with --window
 * also whether the window took input during the call and after it. Bytes outside ASCII are
 * printed as \xNN, and given as %XX in attributes, so that neither depends on the locale that
 * Wine converts a command line with. To the wide commands (configw, read-wide) the %XX bytes
 * are UTF-8, and %uXXXX is one UTF-16 unit, a lone surrogate too. Exits 0 when
 * the command ran, whatever it found; 2 on a bad command line. */
#include <windows.h>

#include <odbcinst.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static const char driver_name[] = "Quillbay ZET";

static void print_text(const char *text)
{
    for (const unsigned char *c = (const unsigned char *)text; *c; ++c) {
        if (*c < 0x20 || *c >= 0x7f)
            printf("\\x%02x", *c);
        else
            putchar(*c);
    }
}

/* %XX as the byte it names, in place. */
static void unescape(char *text)
{
    char *to = text;
    for (const char *from = text; *from; ++to) {
        unsigned byte;
        if (from[0] == '%' && from[1] && from[2] && sscanf(from + 1, "%2x", &byte) == 1) {
            *to = (char)byte;
            from += 3;
        } else {
            *to = *from++;
        }
    }
    *to = '\0';
}

static int set_value(HKEY key, const char *name, const char *value)
{
    return RegSetValueExA(key, name, 0, REG_SZ, (const BYTE *)value, (DWORD)strlen(value) + 1) ==
           ERROR_SUCCESS;
}

static int register_driver(const char *setup, const char *driver)
{
    HKEY key;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\ODBC\\ODBCINST.INI\\Quillbay ZET", 0, NULL,
                        0, KEY_WRITE, NULL, &key, NULL) != ERROR_SUCCESS)
        return 1;
    const int written = set_value(key, "Setup", setup) && set_value(key, "Driver", driver);
    RegCloseKey(key);
    if (!written)
        return 1;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\ODBC\\ODBCINST.INI\\ODBC Drivers", 0, NULL,
                        0, KEY_WRITE, NULL, &key, NULL) != ERROR_SUCCESS)
        return 1;
    const int listed = set_value(key, driver_name, "Installed");
    RegCloseKey(key);
    return listed ? 0 : 1;
}

static void print_errors(void)
{
    for (WORD i = 1; i <= 8; ++i) {
        DWORD code = 0;
        char message[SQL_MAX_MESSAGE_LENGTH] = "";
        WORD length = 0;
        const RETCODE status = SQLInstallerError(i, &code, message, sizeof message, &length);
        if (status != SQL_SUCCESS && status != SQL_SUCCESS_WITH_INFO)
            break;
        printf("error=%lu ", (unsigned long)code);
        print_text(message);
        putchar('\n');
    }
}

/* What the caller's window allowed while the setup's windows were open, and how they stood to
 * it: sampled by a timer, whose messages the setup's own message loop dispatches. */
static int disabled_samples, owned_windows, centred_windows;

struct Caller
{
    HWND window;
    RECT area;
};

static BOOL CALLBACK look_at(HWND window, LPARAM data)
{
    const struct Caller *caller = (const struct Caller *)data;
    if (window == caller->window || !IsWindowVisible(window))
        return TRUE;
    if (GetWindow(window, GW_OWNER) == caller->window)
        ++owned_windows;
    RECT area;
    if (GetWindowRect(window, &area)) {
        const long dx = (area.left + area.right) / 2 - (caller->area.left + caller->area.right) / 2;
        const long dy = (area.top + area.bottom) / 2 - (caller->area.top + caller->area.bottom) / 2;
        if (labs(dx) <= 16 && labs(dy) <= 16)
            ++centred_windows;
    }
    return TRUE;
}

static VOID CALLBACK sample(HWND window, UINT message, UINT_PTR id, DWORD time)
{
    (void)message;
    (void)id;
    (void)time;
    if (!IsWindowEnabled(window))
        ++disabled_samples;
    struct Caller caller = {window, {0, 0, 0, 0}};
    GetWindowRect(window, &caller.area);
    EnumThreadWindows(GetCurrentThreadId(), look_at, (LPARAM)&caller);
}

static HWND caller_window(void)
{
    HWND window = CreateWindowExA(0, "STATIC", "Setup Caller", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  100, 100, 700, 500, NULL, NULL, GetModuleHandleA(NULL), NULL);
    if (window)
        SetTimer(window, 1, 50, sample);
    return window;
}

/* The attribute list of the KEY=VALUE arguments: each ended by a NUL, the whole by an empty one;
 * null when memory runs out. */
static char *attribute_list(int argc, char **argv)
{
    size_t size = 1;
    for (int i = 0; i < argc; ++i)
        size += strlen(argv[i]) + 1;
    char *attributes = calloc(size, 1);
    if (!attributes)
        return NULL;
    char *end = attributes;
    for (int i = 0; i < argc; ++i) {
        const size_t given = strlen(argv[i]);
        strcpy(end, argv[i]);
        unescape(end);
        const size_t length = strlen(end);
        /* What the escapes freed stays NUL, and the list ends where its entries end. */
        memset(end + length, 0, given - length);
        end += length + 1;
    }
    return attributes;
}

/* Whether at begins %uXXXX, the unit it names in *unit. */
static int unit_at(const char *at, unsigned *unit)
{
    int taken = 0;
    return at[0] == '%' && at[1] == 'u' && sscanf(at + 2, "%4x%n", unit, &taken) == 1 && taken == 4;
}

/* An argument of a wide command as UTF-16: %uXXXX a unit as given, the rest UTF-8 with %XX
 * bytes; null when memory runs out or the UTF-8 is not valid. */
static WCHAR *wide_argument(const char *argument)
{
    const size_t given = strlen(argument);
    WCHAR *text = calloc(given + 1, sizeof(WCHAR));
    char *run = malloc(given + 1);
    int whole = text && run;
    size_t length = 0;
    for (const char *from = argument; whole && *from;) {
        unsigned unit;
        if (unit_at(from, &unit)) {
            text[length++] = (WCHAR)unit;
            from += 6;
            continue;
        }
        size_t bytes = 0;
        while (*from && !unit_at(from, &unit))
            run[bytes++] = *from++;
        run[bytes] = '\0';
        unescape(run);
        /* UTF-8 takes no fewer bytes than UTF-16 takes units. */
        const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, run, -1, text + length,
                                              (int)(given + 1 - length));
        whole = units > 0;
        if (whole)
            length += (size_t)units - 1;
    }
    free(run);
    if (!whole) {
        free(text);
        return NULL;
    }
    text[length] = 0;
    return text;
}

/* The wide attribute list of the KEY=VALUE arguments; null when one cannot be made. */
static WCHAR *wide_attribute_list(int argc, char **argv)
{
    size_t size = 1;
    for (int i = 0; i < argc; ++i)
        size += strlen(argv[i]) + 1;
    WCHAR *attributes = calloc(size, sizeof(WCHAR));
    if (!attributes)
        return NULL;
    WCHAR *end = attributes;
    for (int i = 0; i < argc; ++i) {
        WCHAR *entry = wide_argument(argv[i]);
        if (!entry) {
            free(attributes);
            return NULL;
        }
        wcscpy(end, entry);
        end += wcslen(entry) + 1;
        free(entry);
    }
    return attributes;
}

/* Wide text in UTF-8, a lone surrogate as U+FFFD. */
static void print_wide(const WCHAR *text)
{
    char bytes[4096];
    if (WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, sizeof bytes, NULL, NULL) > 0)
        fputs(bytes, stdout);
}

typedef BOOL(INSTAPI *ConfigDsnFunction)(HWND, WORD, LPCSTR, LPCSTR);

static int direct(int argc, char **argv)
{
    const int with_window = argc > 0 && strcmp(argv[0], "--window") == 0;
    if (with_window) {
        --argc;
        ++argv;
    }
    if (argc < 2)
        return 2;
    HWND window = with_window ? caller_window() : NULL;
    if (with_window && !window)
        return 2;
    HMODULE setup = LoadLibraryA(argv[0]);
    if (!setup) {
        printf("not loaded\n");
        return 0;
    }
    printf("ConfigDSNW exported: %s\n", GetProcAddress(setup, "ConfigDSNW") ? "yes" : "no");
    const ConfigDsnFunction config_dsn =
        (ConfigDsnFunction)(void (*)(void))GetProcAddress(setup, "ConfigDSN");
    if (!config_dsn) {
        printf("no ConfigDSN\n");
        return 0;
    }
    char *attributes = attribute_list(argc - 2, argv + 2);
    if (!attributes)
        return 2;
    SQLSetConfigMode(ODBC_USER_DSN);
    const BOOL result = config_dsn(window, (WORD)atoi(argv[1]), driver_name, attributes);
    printf("result=%d\n", result ? 1 : 0);
    if (!result)
        print_errors();
    free(attributes);
    return 0;
}

static int config(int argc, char **argv, int wide)
{
    int at = 0;
    const int with_window = at < argc && strcmp(argv[at], "--window") == 0;
    if (with_window)
        ++at;
    if (at >= argc)
        return 2;
    const WORD request = (WORD)atoi(argv[at++]);
    char *attributes = wide ? NULL : attribute_list(argc - at, argv + at);
    WCHAR *wide_attributes = wide ? wide_attribute_list(argc - at, argv + at) : NULL;
    if (!attributes && !wide_attributes)
        return 2;
    HWND window = with_window ? caller_window() : NULL;
    if (with_window && !window)
        return 2;
    const BOOL result =
        wide ? SQLConfigDataSourceW(window, request, L"Quillbay ZET", wide_attributes)
             : SQLConfigDataSource(window, request, driver_name, attributes);
    printf("result=%d\n", result ? 1 : 0);
    if (!result)
        print_errors();
    if (window) {
        printf("caller disabled during the call: %s\n", disabled_samples > 0 ? "yes" : "no");
        printf("a window owned by the caller: %s\n", owned_windows > 0 ? "yes" : "no");
        printf("a window centred on the caller: %s\n", centred_windows > 0 ? "yes" : "no");
        printf("caller enabled after the call: %s\n", IsWindowEnabled(window) ? "yes" : "no");
        DestroyWindow(window);
    }
    free(attributes);
    free(wide_attributes);
    return 0;
}

/* The user's entries through odbccp32.dll's reader; the machine's from the registry itself,
 * since Wine 8's reader looks at the user's keys in every config mode. */
static int read_entry(const char *mode, const char *dsn, const char *key)
{
    char value[1024] = "\x01";
    if (strcmp(mode, "system") == 0) {
        char path[512];
        snprintf(path, sizeof path, "Software\\ODBC\\ODBC.INI\\%s", dsn);
        DWORD size = sizeof value;
        if (RegGetValueA(HKEY_LOCAL_MACHINE, path, key, RRF_RT_REG_SZ, NULL, value, &size) !=
            ERROR_SUCCESS)
            strcpy(value, "\x01");
    } else {
        SQLSetConfigMode(ODBC_USER_DSN);
        SQLGetPrivateProfileString(dsn, key, "\x01", value, sizeof value, "ODBC.INI");
    }
    if (strcmp(value, "\x01") == 0)
        printf("<absent>\n");
    else {
        print_text(value);
        putchar('\n');
    }
    return 0;
}

/* The same, read with the wide functions. */
static int read_wide_entry(const char *mode, const char *dsn, const char *key)
{
    WCHAR *dsn_text = wide_argument(dsn);
    WCHAR *key_text = wide_argument(key);
    WCHAR value[1024] = L"\x01";
    if (!dsn_text || !key_text) {
        printf("<bad argument>\n");
    } else if (strcmp(mode, "system") == 0) {
        WCHAR path[512];
        _snwprintf(path, sizeof path / sizeof *path, L"Software\\ODBC\\ODBC.INI\\%ls", dsn_text);
        path[sizeof path / sizeof *path - 1] = 0;
        DWORD size = sizeof value;
        if (RegGetValueW(HKEY_LOCAL_MACHINE, path, key_text, RRF_RT_REG_SZ, NULL, value, &size) !=
            ERROR_SUCCESS)
            wcscpy(value, L"\x01");
    } else {
        SQLSetConfigMode(ODBC_USER_DSN);
        SQLGetPrivateProfileStringW(dsn_text, key_text, L"\x01", value,
                                    sizeof value / sizeof *value, L"ODBC.INI");
    }
    if (dsn_text && key_text) {
        if (wcscmp(value, L"\x01") == 0)
            printf("<absent>");
        else
            print_wide(value);
        putchar('\n');
    }
    free(dsn_text);
    free(key_text);
    return 0;
}

static int post(const char *code)
{
    SQLPostInstallerError((DWORD)atol(code), "posted");
    print_errors();
    return 0;
}

int main(int argc, char **argv)
{
    setvbuf(stdout, NULL, _IONBF, 0);
    if (argc >= 4 && strcmp(argv[1], "register") == 0)
        return register_driver(argv[2], argv[3]);
    if (argc >= 3 && strcmp(argv[1], "config") == 0)
        return config(argc - 2, argv + 2, 0);
    if (argc >= 3 && strcmp(argv[1], "configw") == 0)
        return config(argc - 2, argv + 2, 1);
    if (argc >= 4 && strcmp(argv[1], "direct") == 0)
        return direct(argc - 2, argv + 2);
    if (argc >= 5 && strcmp(argv[1], "read") == 0) {
        for (int i = 4; i < argc; ++i)
            read_entry(argv[2], argv[3], argv[i]);
        return 0;
    }
    if (argc >= 5 && strcmp(argv[1], "read-wide") == 0) {
        for (int i = 4; i < argc; ++i)
            read_wide_entry(argv[2], argv[3], argv[i]);
        return 0;
    }
    if (argc == 3 && strcmp(argv[1], "post") == 0)
        return post(argv[2]);
    fprintf(stderr,
            "usage: config_data_source_win register|config|configw|read|read-wide|post ...\n");
    return 2;
}
