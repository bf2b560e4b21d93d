#include "modal_driver.h"

#include "host_side/setup_dialog_names.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// A failed check returns from the action before it closed its window, which would leave the
// host's call blocked in the modal loop: close the window, and whatever modal window was opened
// above it, so that the call returns and the test goes on to report the failure.
void close_after_failure(QWidget *acted_on)
{
    QPointer<QWidget> window(acted_on);
    while (window && window->isVisible()) {
        QPointer<QWidget> top = QApplication::activeModalWidget();
        if (!top)
            top = window.data();
        if (auto dialog = qobject_cast<QDialog *>(top))
            dialog->reject();
        else
            top->close();
        if (top && top->isVisible())
            return; // it refuses to close; nothing more can be done from here
    }
}

} // namespace

void when_modal(ModalMatch match, ModalAction action)
{
    auto timer = new QTimer(qApp);
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && match(modal)) {
            timer->stop();
            timer->deleteLater();
            QPointer<QWidget> acted_on(modal);
            action(modal);
            if (acted_on && QTest::currentTestFailed())
                close_after_failure(acted_on);
        } else if (waited->elapsed() > 10000) {
            qFatal("the expected modal window never showed");
        }
    });
    timer->start();
}

ModalMatch named(const QString &object_name)
{
    return [object_name](QWidget *widget) { return widget->objectName() == object_name; };
}

void when_setup_shown(ModalAction action)
{
    when_modal(named(QString::fromLatin1(setup_dialog::object_name)), std::move(action));
}

void click_button(QWidget *window, const QString &text)
{
    for (auto button : window->findChildren<QPushButton *>()) {
        if (button->text() == text && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    qFatal("no visible button %s", qPrintable(text));
}
