#include "show_watch.h"

#include "setup_dialog_names.h"

#include <QDialog>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

// The line edits its group boxes hold; the spin boxes' own line edits sit inside the spin boxes.
QStringList path_texts(const QDialog *dialog)
{
    QStringList texts;
    for (const QGroupBox *box : dialog->findChildren<QGroupBox *>()) {
        for (const QLineEdit *field :
             box->findChildren<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly))
            texts << field->text();
    }
    return texts;
}

} // namespace

double ShowWatch::time_to_visible(const std::function<void()> &run)
{
    shown_at_ns_ = -1;
    clock_.start();
    run();
    if (shown_at_ns_ < 0)
        qFatal("no dialog showed");
    return shown_at_ns_ / 1e6;
}

bool ShowWatch::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() == QEvent::Show && object->isWidgetType() &&
        static_cast<QWidget *>(object)->isWindow()) {
        if (auto dialog = qobject_cast<QDialog *>(object)) {
            shown_at_ns_ = clock_.nsecsElapsed();
            if (shown_paths.isEmpty() && setup_dialog::is_setup_dialog(dialog))
                shown_paths = path_texts(dialog);
            close_soon(dialog);
        }
    }
    return false;
}

void ShowWatch::close_soon(QDialog *dialog)
{
    if (accept && setup_dialog::is_setup_dialog(dialog)) {
        if (QPushButton *ok = setup_dialog::button(dialog, setup_dialog::Button::ok)) {
            QTimer::singleShot(0, ok, &QPushButton::click);
            return;
        }
    }
    QTimer::singleShot(0, dialog, &QDialog::reject);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
