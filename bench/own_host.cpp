// A host of its own, as the driver's setup is one: it has no application object, so the
// extension builds one on the first call, and beside each call the host shows a bare dialog of
// its own under that application. Prints the medians, in milliseconds over the rounds after the
// first, of call to visible, bare dialog to visible, call to return and bare dialog to return.
// With "same", the bare dialog shows the paths and texts the first call showed, in the user's
// language.
//   own_host ROUNDS [same]
#include "floor_dialog.h"
#include "show_watch.h"

#include "support/extension_host.h"

#include <QCoreApplication>
#include <QDialog>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    const bool same = argc > 2 && !std::strcmp(argv[2], "same");
    if (rounds < 1)
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Runs as the extension builds the application object.
    qAddPreRoutine(watch_application);
    const Extension extension;
    std::vector<double> calls, floors, call_returns, floor_returns;
    for (int round = 0; round <= rounds; ++round) {
        const ShowWatch::Timing call = watch.time([&] { call_extension(extension, {}); });
        const ShowWatch::Timing floor = watch.time([&] {
            const std::unique_ptr<QDialog> dialog(
                same ? new_floor_dialog(watch.shown_paths, watch.shown_texts) : new_floor_dialog());
            dialog->exec();
        });
        if (round > 0) {
            calls.push_back(call.visible_ms);
            floors.push_back(floor.visible_ms);
            call_returns.push_back(call.returned_ms);
            floor_returns.push_back(floor.returned_ms);
        }
    }
    std::printf("%.6f %.6f %.6f %.6f\n", median(calls), median(floors), median(call_returns),
                median(floor_returns));
    std::fflush(stdout);
    // The application object is the extension's, and goes with it at exit.
    return 0;
}
