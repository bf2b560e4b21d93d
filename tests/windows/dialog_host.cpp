// A Windows host of the whole extension: loads qbzetext.dll with LoadLibrary, as a driver's
// setup does, calls complete_info with an attribute list made from its arguments and prints
// the pairs that come back, one KEY=value a line. Exits with complete_info's result (0 on OK,
// 100 otherwise); 2 when the DLL or its export cannot be found, 3 when a pair lacks the host's
// context word.
// Usage: dialog_host.exe [KEY=VALUE ...]   (no arguments: a new data source)

#include "qbsupp.h"
#include "qbzetext.h"

#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char **argv)
{
    const HMODULE dll = LoadLibraryA("qbzetext.dll");
    if (!dll) {
        std::fprintf(stderr, "dialog_host: cannot load qbzetext.dll (error %lu)\n", GetLastError());
        return 2;
    }
    const auto complete_info = reinterpret_cast<qbzetext_complete_info_fn>(
        reinterpret_cast<void *>(GetProcAddress(dll, "complete_info")));
    if (!complete_info) {
        std::fprintf(stderr, "dialog_host: qbzetext.dll has no complete_info\n");
        return 2;
    }

    // The attributes as SQLConfigDataSource takes them: each followed by a NUL, then one more.
    std::string attributes;
    for (int i = 1; i < argc; ++i)
        attributes.append(argv[i]).push_back('\0');
    // Without arguments a list without DSN: a new data source, whose pairs still need a list.
    qbsupp_list *const list = qbsupp_list_create(attributes.c_str());
    if (!list) {
        std::fprintf(stderr, "dialog_host: out of memory\n");
        return 2;
    }
    const uint32_t host_record[2] = {0, 7};
    const int32_t result = complete_info(list, nullptr, nullptr, nullptr, host_record);
    int status = result;
    for (size_t i = 0; i < qbsupp_list_pair_count(list); ++i) {
        std::printf("%s=%s\n", qbsupp_list_pair_key(list, i), qbsupp_list_pair_value(list, i));
        if (qbsupp_list_pair_context(list, i) != host_record[1]) {
            std::fprintf(stderr, "dialog_host: pair %zu came with context %u\n", i,
                         qbsupp_list_pair_context(list, i));
            status = 3;
        }
    }
    qbsupp_list_free(list);
    FreeLibrary(dll);
    return status;
}
