// A host of its own, as the driver's setup is one: it has no application object, so the
// extension builds one on the first call, and beside each call the host shows a bare dialog of
// its own under that application. Prints the medians of call to visible and of the bare dialog
// to visible, in milliseconds, over the rounds after the first.
//   own_host ROUNDS
#include "floor_dialog.h"
#include "show_watch.h"

#include "support/extension_host.h"

#include <QCoreApplication>
#include <QDialog>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

ShowWatch watch;

void watch_application()
{
    QCoreApplication::instance()->installEventFilter(&watch);
}

} // namespace

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 0;
    if (rounds < 1)
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Runs as the extension builds the application object.
    qAddPreRoutine(watch_application);
    const Extension extension;
    std::vector<double> calls, floors;
    for (int round = 0; round <= rounds; ++round) {
        const double call = watch.time_to_visible([&] { call_extension(extension, {}); });
        const double floor = watch.time_to_visible([] {
            const std::unique_ptr<QDialog> dialog(new_floor_dialog());
            dialog->exec();
        });
        if (round > 0) {
            calls.push_back(call);
            floors.push_back(floor);
        }
    }
    std::printf("%.6f %.6f\n", median(calls), median(floors));
    std::fflush(stdout);
    // The application object is the extension's, and goes with it at exit.
    return 0;
}
