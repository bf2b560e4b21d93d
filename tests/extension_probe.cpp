// A host program for one scenario a run, since a toolkit application object is process-wide.
// Prints one "result=<code> pairs=<count>" line a call and exits 0 when the host saw what it
// should, 1 when not; a crash at exit shows in the exit status.
//
//   extension_probe own-app       no application object of the host's: two calls (OK, then
//                                 Escape), both under the one object the extension builds
//   extension_probe own-app-unload the same, then dlclose, load again, a third call, dlclose
//   extension_probe host-app      the host's own QApplication serves the dialog
//   extension_probe core-app      a QCoreApplication host: no dialog can run
//   extension_probe no-app        no application object and nothing acts on a dialog
//   extension_probe shown STEP... a host with its own QApplication that runs the steps in
//                                 order: "load=LIBRARY" loads a library with dlopen (as a host
//                                 loads its ODBC installer), "call" calls with DSN=x and prints
//                                 what the dialog shows, then cancels it
//   extension_probe worker-first  a call from a worker thread before there is an application
//                                 object, then one from the main thread (OK), then one from a
//                                 worker again
//   extension_probe locale [CATEGORY=NAME...]
//                                 a host without an application object sets each C locale
//                                 category in turn (LC_ALL, LC_NUMERIC; an empty name is the
//                                 environment's), then prints its C locale before and after one
//                                 call (Escape) and, between them, what the dialog shows
#include "support/extension_host.h"
#include "support/modal_driver.h"
#include "support/setup_fields.h"

#include <QApplication>
#include <QTest>
#include <QThread>

#include <dlfcn.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <thread>

namespace {

bool failed = false;

void expect(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "probe: %s\n", what);
        failed = true;
    }
}

int call(const Extension &extension)
{
    const Outcome outcome = call_extension(extension, {{"DSN", "probe"}});
    std::printf("result=%d pairs=%lld\n", int(outcome.result), qlonglong(outcome.pairs.size()));
    std::fflush(stdout);
    return outcome.result;
}

void press_ok()
{
    when_setup_shown([](QWidget *dialog) { click_button(dialog, QStringLiteral("OK")); });
}

void press_escape()
{
    when_setup_shown([](QWidget *dialog) {
        // A real pointer event first: it is what made Qt register exit-time cleanups lazily.
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
}

int run_under_own_application(bool unload)
{
    // The extension builds the application object inside the first call; this runs as soon as
    // it exists, before the dialog's event loop starts.
    qAddPreRoutine(press_ok);
    auto extension = std::make_unique<Extension>();
    expect(call(*extension) == 0, "OK must return 0");
    QCoreApplication *built = QCoreApplication::instance();
    expect(qobject_cast<QApplication *>(built) != nullptr, "the extension builds a QApplication");
    press_escape();
    expect(call(*extension) == 100, "Escape must return 100");
    expect(QCoreApplication::instance() == built, "the application object is built once");
    // Said at exit, when the extension destroys what it built.
    QObject::connect(built, &QObject::destroyed, [] { std::puts("application destroyed"); });
    if (unload) {
        extension.reset();
        extension = std::make_unique<Extension>();
        press_ok();
        expect(call(*extension) == 0, "a call after reloading must work");
        extension.reset();
    }
    return failed ? 1 : 0;
}

// Prints "shown <five paths, '|' between> <sort RAM buffer> <result set cache>".
int show_settings(int argc, char **argv)
{
    QApplication app(argc, argv);
    Extension extension;
    for (int i = 2; i < argc; ++i) {
        const char *step = argv[i];
        if (!std::strncmp(step, "load=", 5)) {
            // Kept loaded: the host goes on using its installer.
            if (!dlopen(step + 5, RTLD_NOW | RTLD_LOCAL)) {
                std::fprintf(stderr, "probe: %s\n", dlerror());
                return 2;
            }
        } else if (!std::strncmp(step, "setlocale=", 10)) {
            // As a host that takes the user's locale does.
            if (!std::setlocale(LC_ALL, step + 10)) {
                std::fprintf(stderr, "probe: no locale %s\n", step + 10);
                return 2;
            }
        } else if (!std::strcmp(step, "call")) {
            when_setup_shown([](QWidget *dialog) {
                const QList<int> numbers = spin_values(dialog);
                std::printf("shown %s %d %d\n",
                            qPrintable(path_texts(dialog).join(QLatin1Char('|'))), numbers[0],
                            numbers[1]);
                std::fflush(stdout);
                click_button(dialog, QStringLiteral("Cancel"));
            });
            expect(call_extension(extension, {{"DSN", "x"}}).result == 100,
                   "Cancel must return 100");
        } else {
            std::fprintf(stderr, "probe: unknown step '%s'\n", step);
            return 2;
        }
    }
    return failed ? 1 : 0;
}

// Presses OK when the application object is built on the main thread, and Escape when on any
// other, so that a dialog wrongly shown on a worker closes instead of hanging the probe.
const std::thread::id main_thread = std::this_thread::get_id();
void press_for_thread()
{
    if (std::this_thread::get_id() == main_thread)
        press_ok();
    else
        press_escape();
}

int call_from_worker(const Extension &extension)
{
    int result = -1;
    std::thread worker([&] { result = call(extension); });
    worker.join();
    return result;
}

int run_worker_first()
{
    qAddPreRoutine(press_for_thread);
    Extension extension;
    expect(call_from_worker(extension) == 100, "a worker's call must return 100");
    expect(!QCoreApplication::instance(), "no application object is built on a worker");
    expect(call(extension) == 0, "the main thread's call must work after it");
    QCoreApplication *built = QCoreApplication::instance();
    expect(built && built->thread() == QThread::currentThread(),
           "the application object lives on the main thread");
    expect(call_from_worker(extension) == 100, "a worker's call under the main thread's object");
    expect(QCoreApplication::instance() == built, "the application object is built once");
    QObject::connect(built, &QObject::destroyed, [] { std::puts("application destroyed"); });
    return failed ? 1 : 0;
}

// Prints "host <C locale> <3.25 printed> <100 times 3.25 read> <thread locale>".
void print_host_locale()
{
    std::printf("host %s %.2f %d %s\n", std::setlocale(LC_ALL, nullptr), 3.25,
                int(std::strtod("3.25", nullptr) * 100),
                uselocale(nullptr) == LC_GLOBAL_LOCALE ? "global" : "own");
    std::fflush(stdout);
}

// Prints "shown <window title>|<3.25 in the dialog's locale>".
void show_title_and_number()
{
    when_setup_shown([](QWidget *dialog) {
        std::printf("shown %s|%s\n", qPrintable(dialog->windowTitle()),
                    qPrintable(dialog->locale().toString(3.25)));
        std::fflush(stdout);
        QTest::keyClick(dialog, Qt::Key_Escape); // the buttons speak the user's language
    });
}

int run_under_host_locale(int argc, char **argv)
{
    for (int i = 2; i < argc; ++i) {
        const char *equals = std::strchr(argv[i], '=');
        const QByteArray name =
            equals ? QByteArray(argv[i], int(equals - argv[i])) : QByteArray(argv[i]);
        const int category = name == "LC_ALL" ? LC_ALL : name == "LC_NUMERIC" ? LC_NUMERIC : -1;
        if (category < 0 || !equals || !std::setlocale(category, equals + 1)) {
            std::fprintf(stderr, "probe: cannot set '%s'\n", argv[i]);
            return 2;
        }
    }
    qAddPreRoutine(show_title_and_number);
    Extension extension;
    print_host_locale();
    expect(call_extension(extension, {{"DSN", "probe"}}).result == 100, "Escape must return 100");
    print_host_locale();
    return failed ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    const char *mode = argc > 1 ? argv[1] : "";
    if (!std::strcmp(mode, "own-app"))
        return run_under_own_application(false);
    if (!std::strcmp(mode, "own-app-unload"))
        return run_under_own_application(true);
    if (!std::strcmp(mode, "host-app")) {
        QApplication app(argc, argv);
        Extension extension;
        press_ok();
        expect(call(extension) == 0, "OK must return 0");
        expect(QCoreApplication::instance() == &app, "the host's application object serves");
        return failed ? 1 : 0;
    }
    if (!std::strcmp(mode, "core-app")) {
        QCoreApplication app(argc, argv);
        Extension extension;
        expect(call(extension) == 100, "no dialog can run under a QCoreApplication");
        return failed ? 1 : 0;
    }
    if (!std::strcmp(mode, "worker-first"))
        return run_worker_first();
    if (!std::strcmp(mode, "no-app")) {
        Extension extension;
        expect(call(extension) == 100, "no dialog can run here");
        expect(!QCoreApplication::instance(), "no application object is built");
        return failed ? 1 : 0;
    }
    if (!std::strcmp(mode, "shown"))
        return show_settings(argc, argv);
    if (!std::strcmp(mode, "locale"))
        return run_under_host_locale(argc, argv);
    std::fprintf(stderr, "probe: unknown mode '%s'\n", mode);
    return 2;
}
