/*
 * Calls SQLConfigDataSource of the installer it is linked against (unixODBC's or iODBC's), as
 * a program that manages data sources does, and reports the result and the installer's error.
 *
 * config_data_source [--window] [--worker] [--direct LIBRARY] [--also-load LIBRARY]
 *                    [--user-locale] REQUEST DRIVER [KEY=VALUE...]
 *   --window     pass a window handle (a dialog may show); without it the handle is null
 *   --worker     make the call on a thread of its own, the main thread waiting for it
 *   --direct     call LIBRARY's ConfigDSN directly instead of through the installer
 *   --also-load  load LIBRARY (the other installer) first, as a process holding both does
 *   --user-locale  take the user's locale from the environment first, as most programs do
 *
 * Prints "TRUE", or "FALSE <error code> <message>"; exits 0 on TRUE, 1 on FALSE, 2 on a bad
 * command line.
 */
#include <odbcinst.h>

#include <dlfcn.h>
#include <locale.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef BOOL (*config_dsn_fn)(HWND, WORD, LPCSTR, LPCSTR);

struct call
{
    config_dsn_fn config_dsn; /* null: through the installer */
    HWND window;
    WORD request;
    const char *driver;
    const char *attributes;
    BOOL result;
};

static void *make_call(void *data)
{
    struct call *call = data;
    call->result =
        call->config_dsn
            ? call->config_dsn(call->window, call->request, call->driver, call->attributes)
            : SQLConfigDataSource(call->window, call->request, call->driver, call->attributes);
    return NULL;
}

static int usage(void)
{
    fputs("usage: config_data_source [--window] [--worker] [--direct LIBRARY] "
          "[--also-load LIBRARY] [--user-locale] REQUEST DRIVER [KEY=VALUE...]\n",
          stderr);
    return 2;
}

int main(int argc, char **argv)
{
    static int window_stand_in;
    HWND window = NULL;
    const char *direct = NULL;
    int worker = 0;
    int i = 1;
    for (; i < argc && strncmp(argv[i], "--", 2) == 0; ++i) {
        if (strcmp(argv[i], "--window") == 0) {
            window = &window_stand_in;
        } else if (strcmp(argv[i], "--worker") == 0) {
            worker = 1;
        } else if (strcmp(argv[i], "--direct") == 0 && i + 1 < argc) {
            direct = argv[++i];
        } else if (strcmp(argv[i], "--user-locale") == 0) {
            if (!setlocale(LC_ALL, "")) {
                fputs("the environment's locale is not installed\n", stderr);
                return 2;
            }
        } else if (strcmp(argv[i], "--also-load") == 0 && i + 1 < argc) {
            if (!dlopen(argv[++i], RTLD_NOW | RTLD_LOCAL)) {
                fprintf(stderr, "cannot load %s: %s\n", argv[i], dlerror());
                return 2;
            }
        } else {
            return usage();
        }
    }
    if (argc - i < 2)
        return usage();
    const WORD request = (WORD)atoi(argv[i]);
    const char *driver = argv[i + 1];

    /* KEY=VALUE arguments, each ended by a NUL, then an empty one. */
    size_t size = 1;
    for (int k = i + 2; k < argc; ++k)
        size += strlen(argv[k]) + 1;
    char *attributes = calloc(size, 1);
    if (!attributes)
        return 2;
    char *end = attributes;
    for (int k = i + 2; k < argc; ++k)
        end = stpcpy(end, argv[k]) + 1;

    struct call call = {NULL, window, request, driver, attributes, 0};
    if (direct) {
        void *library = dlopen(direct, RTLD_NOW | RTLD_LOCAL);
        call.config_dsn = library ? (config_dsn_fn)dlsym(library, "ConfigDSN") : NULL;
        if (!call.config_dsn) {
            fprintf(stderr, "no ConfigDSN in %s: %s\n", direct, dlerror());
            return 2;
        }
    }
    pthread_t thread;
    if (!worker)
        make_call(&call);
    else if (pthread_create(&thread, NULL, make_call, &call) != 0 || pthread_join(thread, NULL))
        return 2;
    const BOOL result = call.result;
    free(attributes);
    if (result) {
        puts("TRUE");
        return 0;
    }
    DWORD code = 0;
    char message[SQL_MAX_MESSAGE_LENGTH] = "";
    WORD length = 0;
    if (SQLInstallerError(1, &code, message, sizeof message, &length) == SQL_NO_DATA)
        puts("FALSE 0 (no error posted)");
    else
        printf("FALSE %lu %s\n", (unsigned long)code, message);
    return 1;
}
