#include "dialog_possible.h"

#include "messages.h"

#include "os/main_thread.h"
#include "toolkit/application.h"
#include "toolkit/platform_choice/qt_platform.h"
#include "toolkit/platform_choice/qt_platform_names.h"

#include <QApplication>
#include <QThread>

namespace driver_setup {

const char *why_no_dialog()
{
    if (QCoreApplication *host = QCoreApplication::instance()) {
        if (!qobject_cast<QApplication *>(host))
            return messages::no_widgets;
        if (QThread::currentThread() != host->thread())
            return messages::wrong_thread;
        if (!toolkit::platform_is_seen(QGuiApplication::platformName().toStdString()))
            return messages::unseen;
        return nullptr;
    }
    // Decided before the display: from a worker, no display would help.
    if (!os::on_main_thread())
        return messages::not_main_thread;
    // The platform Qt would start first decides, as in the extension; a modal dialog where
    // nobody sees it would never be answered, and the installer's call would never return.
    const toolkit::QtPlatformChoice choice = toolkit::qt_platform_choice();
    if (!choice.can_start)
        return messages::no_display;
    if (!choice.seen)
        return messages::unseen;
    if (!ensure_widget_application(choice))
        return messages::no_display;
    return nullptr;
}

} // namespace driver_setup
