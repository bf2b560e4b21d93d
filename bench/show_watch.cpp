#include "show_watch.h"

#include "host_side/setup_dialog_names.h"

#include <QDialog>
#include <QEvent>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

ShowWatch::Timing ShowWatch::time(const std::function<void()> &run)
{
    shown_at_ns_ = -1;
    clock_.start();
    run();
    const qint64 returned_at_ns = clock_.nsecsElapsed();
    if (shown_at_ns_ < 0)
        qFatal("no dialog showed");
    return {shown_at_ns_ / 1e6, returned_at_ns / 1e6};
}

bool ShowWatch::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() == QEvent::Show && object->isWidgetType() &&
        static_cast<QWidget *>(object)->isWindow()) {
        if (auto dialog = qobject_cast<QDialog *>(object)) {
            shown_at_ns_ = clock_.nsecsElapsed();
            if (!setup_seen_ && setup_dialog::is_setup_dialog(dialog)) {
                setup_seen_ = true;
                shown_paths = path_texts_of(*dialog);
                shown_texts = texts_of(*dialog);
            }
            close_soon(dialog);
        }
    }
    return false;
}

void ShowWatch::close_soon(QDialog *dialog)
{
    // The setup dialog's buttons and the floor's come in the same order.
    if (accept) {
        if (QPushButton *ok = setup_dialog::button(dialog, setup_dialog::Button::ok)) {
            QTimer::singleShot(0, ok, &QPushButton::click);
            return;
        }
    }
    QTimer::singleShot(0, dialog, &QDialog::reject);
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
