#include "dialog_possible.h"

#include "entry/application.h"
#include "platform/qt_platform.h"

#include <QApplication>
#include <QByteArrayList>
#include <QThread>

#include <algorithm>

namespace setup {

namespace {

// The one place that decides whether the toolkit can open a display.
bool display_for_dialogs()
{
    return platform::qt_platform_can_start();
}

// Platforms with no screen that anyone looks at: a modal dialog there is never answered, and
// the installer's call would never return.
bool unseen_platform(const QByteArray &name)
{
    const qsizetype options = name.indexOf(':');
    const QByteArray bare = (options < 0 ? name : name.left(options)).trimmed();
    return bare == "offscreen" || bare == "minimal" || bare == "minimalegl";
}

bool unseen_platform_requested()
{
    const QByteArrayList names = qgetenv("QT_QPA_PLATFORM").split(';');
    return std::any_of(names.begin(), names.end(), unseen_platform);
}

constexpr char no_display[] =
    "Quillbay ZET setup: no display to show the setup dialog on (no Qt platform can start "
    "here: see QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY)";
constexpr char unseen[] = "Quillbay ZET setup: Qt's offscreen or minimal platform is chosen "
                          "(QT_QPA_PLATFORM), where nobody could answer the setup dialog";
constexpr char no_widgets[] =
    "Quillbay ZET setup: the program's Qt application object cannot show widgets";
constexpr char wrong_thread[] = "Quillbay ZET setup: called on a thread other than the one that "
                                "runs the program's Qt events";

} // namespace

const char *why_no_dialog()
{
    if (QCoreApplication *host = QCoreApplication::instance()) {
        if (!qobject_cast<QApplication *>(host))
            return no_widgets;
        if (QThread::currentThread() != host->thread())
            return wrong_thread;
        if (unseen_platform(QGuiApplication::platformName().toUtf8()))
            return unseen;
        return nullptr;
    }
    if (unseen_platform_requested())
        return unseen;
    if (!display_for_dialogs() || !ensure_widget_application())
        return no_display;
    return nullptr;
}

} // namespace setup
