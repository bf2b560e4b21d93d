// Loaded into a host that has no Qt of its own (with dlopen, or LD_PRELOAD): as soon as an
// application object is built in the process, presses OK on every dialog as it shows, the way
// a user answers it. The setup dialog's buttons and the bare dialog's come in the same order.
#include "host_side/setup_dialog_names.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QPushButton>
#include <QTimer>

namespace {

class AcceptOnShow : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Show && object->isWidgetType() &&
            static_cast<QWidget *>(object)->isWindow()) {
            if (auto dialog = qobject_cast<QDialog *>(object)) {
                if (QPushButton *ok = setup_dialog::button(dialog, setup_dialog::Button::ok))
                    QTimer::singleShot(0, ok, &QPushButton::click);
            }
        }
        return false;
    }
};

void watch_application()
{
    QCoreApplication *application = QCoreApplication::instance();
    application->installEventFilter(new AcceptOnShow(application));
}

// As the library loads: the routine runs as the application object is built.
const bool registered = [] {
    qAddPreRoutine(watch_application);
    return true;
}();

} // namespace
