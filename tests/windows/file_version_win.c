/*
 * Prints the version resource of each module named, as Explorer's Details and Windows
 * Installer read it: "NAME FILEVERSION PRODUCTVERSION|ProductName|CompanyName|FileVersion" a
 * line, or "NAME none" where the module has none. Exits 0.
 * Usage: file_version.exe MODULE...
 */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Each module's version block is read into one heap buffer, which main allocates and frees per
   argument. The fixed record and the strings string_value finds are pointers into that buffer, so
   it must outlive the printf that uses them. */
static const char *string_value(void *data, const char *name)
{
    char path[128];
    char *value = NULL;
    UINT length = 0;
    /* Only strings stored under language 0409 (US English), code page 04B0 (Unicode) are found; a
       module with another table alone gets empty fields beside its numbers. */
    snprintf(path, sizeof path, "\\StringFileInfo\\040904B0\\%s", name);
    if (!VerQueryValueA(data, path, (void **)&value, &length) || length == 0)
        return "";
    return value;
}

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const char *name = strrchr(argv[i], '\\') ? strrchr(argv[i], '\\') + 1 : argv[i];
        const DWORD size = GetFileVersionInfoSizeA(argv[i], NULL);
        void *data = size ? malloc(size) : NULL;
        VS_FIXEDFILEINFO *fixed = NULL;
        UINT length = 0;
        /* The order matters: a zero size or failed malloc leaves data null and stops the chain
           before anything reads it. */
        if (!data || !GetFileVersionInfoA(argv[i], 0, size, data) ||
            !VerQueryValueA(data, "\\", (void **)&fixed, &length) || !fixed) {
            printf("%s none\n", name);
            free(data);
            continue;
        }
        /* Each DWORD packs two 16-bit parts, high word first: 0x00010002 and 0x00030004 print as
           1.2.3.4. */
        printf("%s %lu.%lu.%lu.%lu %lu.%lu.%lu.%lu|%s|%s|%s\n", name,
               (unsigned long)HIWORD(fixed->dwFileVersionMS),
               (unsigned long)LOWORD(fixed->dwFileVersionMS),
               (unsigned long)HIWORD(fixed->dwFileVersionLS),
               (unsigned long)LOWORD(fixed->dwFileVersionLS),
               (unsigned long)HIWORD(fixed->dwProductVersionMS),
               (unsigned long)LOWORD(fixed->dwProductVersionMS),
               (unsigned long)HIWORD(fixed->dwProductVersionLS),
               (unsigned long)LOWORD(fixed->dwProductVersionLS), string_value(data, "ProductName"),
               string_value(data, "CompanyName"), string_value(data, "FileVersion"));
        free(data);
    }
    return 0;
}
