// A host that calls complete_info many times in a row, pressing OK and Cancel in turn, for leak
// and memory measurements: repeat_calls COUNT [--own-app]. With --own-app the extension builds
// (and at exit destroys) the application object; otherwise this host brings its own.
#include "support/extension_host.h"
#include "support/modal_driver.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

int calls_left = 0;
int unexpected = 0;

void press_next()
{
    const bool ok = calls_left % 2 == 0;
    // The button's text in the dialog's language: its catalogue is installed while it shows.
    when_setup_shown([ok](QWidget *dialog) {
        click_button(dialog, QCoreApplication::translate("Setup", ok ? "OK" : "Cancel"));
    });
}

int run_calls(const Extension &extension)
{
    while (calls_left > 0) {
        const bool ok = calls_left % 2 == 0;
        if (QCoreApplication::instance())
            press_next();
        const Outcome outcome = call_extension(extension, {{"DSN", "repeat"}});
        if (outcome.result != (ok ? 0 : 100) || outcome.pairs.size() != (ok ? 10 : 0))
            ++unexpected;
        --calls_left;
    }
    std::printf("%d unexpected outcomes\n", unexpected);
    return unexpected == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    calls_left = argc > 1 ? std::atoi(argv[1]) : 0;
    const bool own_app = argc > 2 && !std::strcmp(argv[2], "--own-app");
    if (calls_left <= 0) {
        std::fprintf(stderr, "usage: repeat_calls COUNT [--own-app]\n");
        return 2;
    }
    const Extension extension;
    if (own_app) {
        // The first call builds the application object; act on its dialog as soon as it exists.
        qAddPreRoutine(press_next);
        return run_calls(extension);
    }
    QApplication app(argc, argv);
    return run_calls(extension);
}
