#include "dialog_watch.h"

#include "host_side/setup_dialog_names.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

DialogWatch *current_watch = nullptr;

} // namespace

DialogWatch::DialogWatch(std::function<void()> on_shown) : on_shown_(std::move(on_shown))
{
    current_watch = this;
    // Runs now when the application object exists, else from its constructor; Qt keeps the
    // routine for the process, so it is added once.
    static const bool added = (qAddPreRoutine(&DialogWatch::attach_to_application), true);
    Q_UNUSED(added);
    attach_to_application();
}

DialogWatch::~DialogWatch()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    current_watch = nullptr;
}

void DialogWatch::attach_to_application()
{
    if (current_watch && QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(current_watch);
}

bool DialogWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (!shown_ && event->type() == QEvent::Show && setup_dialog::is_setup_dialog(watched)) {
        shown_ = true;
        if (on_shown_)
            on_shown_();
    }
    return false;
}
