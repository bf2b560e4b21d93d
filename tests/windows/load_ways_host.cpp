// A Windows host that lives in another folder than the extension and loads qbzetext.dll the
// ways a driver's setup does, then calls complete_info with an attribute list made from its
// arguments and prints the pairs that come back, one KEY=value a line. Exits with
// complete_info's result (0 on OK, 100 otherwise); 2 when a DLL or an export cannot be found,
// 3 when a pair lacks the host's context word, 4 when config_name is wrong.
// Built with HOST_OWN_APPLICATION (and Qt), it builds its own QApplication first and says on
// stderr when it sees the extension's dialog among its own windows.
// Built with HOST_LINKS_QBSUPP, it links qbsupp.dll through its import library instead, as a
// host developer does who copies qbsupp.dll beside the program.
// Usage: load_ways_host.exe full|altered|path|safe|linked|hidden DLL_FOLDER [KEY=VALUE ...]
//   full     LoadLibraryW with the full path, qbsupp.dll too
//   altered  LoadLibraryExW with the full path and LOAD_WITH_ALTERED_SEARCH_PATH
//   path     LoadLibraryW by name, found through PATH (DLL_FOLDER is then not used)
//   safe     full, in a host that narrowed its DLL search with SetDefaultDllDirectories
//   linked   full for qbzetext.dll; qbsupp.dll is the program's import (HOST_LINKS_QBSUPP)
//   hidden   full, from a window station of its own, which no one sees (as a service's)

#include "qbsupp.h"
#include "qbzetext.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifdef HOST_OWN_APPLICATION
#include <QApplication>
#include <QDialog>
#include <QEvent>
#endif

namespace {

#ifdef HOST_OWN_APPLICATION
// Says so once a dialog of the application shows: as it shows, not when a poll comes round,
// which a dialog answered at once may never wait for.
struct DialogWatch : QObject
{
    bool seen = false;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!seen && event->type() == QEvent::Show && qobject_cast<QDialog *>(watched)) {
            seen = true;
            std::fprintf(stderr, "load_ways_host: the dialog is a window of the host's "
                                 "application\n");
        }
        return false;
    }
};
#endif

std::wstring wide(const char *text)
{
    const int size = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring result(size > 0 ? size : 1, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, &result[0], size);
    result.resize(result.size() - 1);
    return result;
}

HMODULE load(const std::string &way, const std::wstring &folder, const wchar_t *name)
{
    const std::wstring path = folder + L'\\' + name;
    if (way == "safe")
        return LoadLibraryExW(path.c_str(), nullptr,
                              LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    if (way == "full" || way == "linked" || way == "hidden")
        return LoadLibraryW(path.c_str());
    if (way == "altered")
        return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    return LoadLibraryW(name);
}

// A window station of the process's own, with a desktop: like a service's, not visible, so
// that a window made there would wait for a click that nobody can give.
bool enter_hidden_window_station()
{
    const HWINSTA station = CreateWindowStationW(L"LoadWaysHidden", 0, WINSTA_ALL_ACCESS, nullptr);
    if (!station || !SetProcessWindowStation(station)) {
        std::fprintf(stderr, "load_ways_host: no window station of its own (error %lu)\n",
                     GetLastError());
        return false;
    }
    const HDESK desktop = CreateDesktopW(L"Default", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    if (!desktop || !SetThreadDesktop(desktop)) {
        std::fprintf(stderr, "load_ways_host: no desktop there (error %lu)\n", GetLastError());
        return false;
    }
    return true;
}

template <typename Function> Function resolve(HMODULE module, const char *name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void *>(GetProcAddress(module, name)));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: load_ways_host full|altered|path|safe|linked|hidden DLL_FOLDER "
                     "[KEY=VALUE ...]\n");
        return 2;
    }
    const std::string way = argv[1];
    const std::wstring folder = wide(argv[2]);
#ifdef HOST_OWN_APPLICATION
    // The host's own Qt finds its own plugins; the extension's hook is for the one it builds.
    QCoreApplication::addLibraryPath(QString::fromStdWString(folder));
    int app_argc = 1;
    QApplication app(app_argc, argv);
    DialogWatch watch;
    app.installEventFilter(&watch);
#endif

    if (way == "safe" && !SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_DEFAULT_DIRS)) {
        std::fprintf(stderr, "load_ways_host: SetDefaultDllDirectories failed (error %lu)\n",
                     GetLastError());
        return 2;
    }
    if (way == "hidden" && !enter_hidden_window_station())
        return 2;
    // qbzetext.dll first, so that nothing else of its folder is in the process yet.
    const HMODULE extension = load(way, folder, L"qbzetext.dll");
    if (!extension) {
        std::fprintf(stderr, "load_ways_host: cannot load qbzetext.dll %s (error %lu)\n",
                     way.c_str(), GetLastError());
        return 2;
    }
    const auto complete_info = resolve<qbzetext_complete_info_fn>(extension, "complete_info");
    const auto config_name = resolve<qbzetext_config_name_fn>(extension, "config_name");
    if (!complete_info || !config_name) {
        std::fprintf(stderr, "load_ways_host: qbzetext.dll lacks its exports\n");
        return 2;
    }
#ifdef HOST_LINKS_QBSUPP
    const auto list_create = &qbsupp_list_create;
    const auto list_free = &qbsupp_list_free;
    const auto pair_count = &qbsupp_list_pair_count;
    const auto pair_key = &qbsupp_list_pair_key;
    const auto pair_value = &qbsupp_list_pair_value;
    const auto pair_context = &qbsupp_list_pair_context;
#else
    // The host's support library, loaded the same way.
    const HMODULE support =
        way == "path" ? LoadLibraryW(L"qbsupp.dll") : load(way, folder, L"qbsupp.dll");
    if (!support) {
        std::fprintf(stderr, "load_ways_host: cannot load qbsupp.dll %s (error %lu)\n", way.c_str(),
                     GetLastError());
        return 2;
    }
    const auto list_create = resolve<decltype(&qbsupp_list_create)>(support, "qbsupp_list_create");
    const auto list_free = resolve<decltype(&qbsupp_list_free)>(support, "qbsupp_list_free");
    const auto pair_count =
        resolve<decltype(&qbsupp_list_pair_count)>(support, "qbsupp_list_pair_count");
    const auto pair_key = resolve<decltype(&qbsupp_list_pair_key)>(support, "qbsupp_list_pair_key");
    const auto pair_value =
        resolve<decltype(&qbsupp_list_pair_value)>(support, "qbsupp_list_pair_value");
    const auto pair_context =
        resolve<decltype(&qbsupp_list_pair_context)>(support, "qbsupp_list_pair_context");
    if (!list_create || !list_free || !pair_count || !pair_key || !pair_value || !pair_context) {
        std::fprintf(stderr, "load_ways_host: qbsupp.dll lacks the list functions\n");
        return 2;
    }
#endif

    int status = 0;
    char *const name = config_name();
    if (!name || std::strcmp(name, "Software\\Quillbay ZET\\Configuration") != 0) {
        std::fprintf(stderr, "load_ways_host: config_name gave %s\n", name ? name : "null");
        status = 4;
    }
    std::free(name);

    std::string attributes;
    for (int i = 3; i < argc; ++i)
        attributes.append(argv[i]).push_back('\0');
    qbsupp_list *const list = list_create(attributes.c_str());
    if (!list)
        return 2;
    const uint32_t host_record[2] = {0, 7};
    const int32_t result = complete_info(list, nullptr, nullptr, nullptr, host_record);
    if (status == 0)
        status = result;
    for (size_t i = 0; i < pair_count(list); ++i) {
        std::printf("%s=%s\n", pair_key(list, i), pair_value(list, i));
        if (pair_context(list, i) != host_record[1])
            status = 3;
    }
    list_free(list);
#ifdef HOST_OWN_APPLICATION
    if (QCoreApplication::instance() != &app) {
        std::fprintf(stderr, "load_ways_host: the application object changed\n");
        status = 3;
    }
#endif
    std::fflush(stdout);
    return status;
}
