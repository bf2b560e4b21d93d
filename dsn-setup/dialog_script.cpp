#include "dialog_script.h"

#include "host_side/setup_dialog_names.h"

#include <QApplication>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

DialogScript::DialogScript(const QString &screenshot, Options::Press press)
    : screenshot_(screenshot), press_(press)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool DialogScript::eventFilter(QObject *watched, QEvent *event)
{
    if (!acted_ && event->type() == QEvent::Show && setup_dialog::is_setup_dialog(watched)) {
        acted_ = true;
        // From the dialog's own event loop, where it is modal and laid out.
        auto dialog = static_cast<QWidget *>(watched);
        QTimer::singleShot(0, dialog, [this, dialog] { act_on(dialog); });
    }
    return false;
}

void DialogScript::act_on(QWidget *dialog)
{
    // Pictures were asked for and are missing: the call ends as cancelled.
    if (!screenshot_.isEmpty() && !save_tabs(dialog))
        press_ = Options::Press::cancel;
    if (press_ == Options::Press::nothing)
        return;
    const auto which =
        press_ == Options::Press::ok ? setup_dialog::Button::ok : setup_dialog::Button::cancel;
    if (QPushButton *button = setup_dialog::button(dialog, which))
        button->click();
}

bool DialogScript::save_tabs(QWidget *dialog)
{
    auto tabs = dialog->findChild<QTabWidget *>(QStringLiteral("tab"));
    if (!tabs) {
        error_ = QStringLiteral("the dialog has no tabs to picture");
        return false;
    }
    const int shown = tabs->currentIndex();
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        const QString path = screenshot_path(screenshot_, tab);
        if (!dialog->grab().save(path, "PNG")) {
            error_ = QStringLiteral("cannot save the picture %1").arg(path);
            break;
        }
    }
    tabs->setCurrentIndex(shown);
    return error_.isEmpty();
}

QString screenshot_path(const QString &first, int tab)
{
    if (tab == 0)
        return first;
    QString base = first;
    if (base.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        base.chop(4);
    return QStringLiteral("%1-%2.png").arg(base).arg(tab + 1);
}
