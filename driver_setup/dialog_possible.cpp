#include "dialog_possible.h"

#include "os/main_thread.h"
#include "toolkit/application.h"
#include "toolkit/platform_choice/qt_platform.h"
#include "toolkit/platform_choice/qt_platform_names.h"

#include <QApplication>
#include <QThread>

namespace driver_setup {

namespace {

constexpr char no_display[] =
    "Quillbay ZET setup: no display to show the setup dialog on (no Qt platform can start "
    "here: see QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY)";
constexpr char unseen[] = "Quillbay ZET setup: Qt's offscreen or minimal platform is chosen "
                          "(QT_QPA_PLATFORM), where nobody could answer the setup dialog";
constexpr char no_widgets[] =
    "Quillbay ZET setup: the program's Qt application object cannot show widgets";
constexpr char wrong_thread[] = "Quillbay ZET setup: called on a thread other than the one that "
                                "runs the program's Qt events";
constexpr char not_main_thread[] =
    "Quillbay ZET setup: called on a thread other than the program's main thread before any "
    "call on it; Qt's application object can only be built on the main thread";

} // namespace

const char *why_no_dialog()
{
    if (QCoreApplication *host = QCoreApplication::instance()) {
        if (!qobject_cast<QApplication *>(host))
            return no_widgets;
        if (QThread::currentThread() != host->thread())
            return wrong_thread;
        if (!toolkit::platform_is_seen(QGuiApplication::platformName().toStdString()))
            return unseen;
        return nullptr;
    }
    // Decided before the display: from a worker, no display would help.
    if (!os::on_main_thread())
        return not_main_thread;
    // The platform Qt would start first decides, as in the extension; a modal dialog where
    // nobody sees it would never be answered, and the installer's call would never return.
    const toolkit::QtPlatformChoice choice = toolkit::qt_platform_choice();
    if (!choice.can_start)
        return no_display;
    if (!choice.seen)
        return unseen;
    if (!ensure_widget_application(choice))
        return no_display;
    return nullptr;
}

} // namespace driver_setup
