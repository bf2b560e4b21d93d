#include "modal_driver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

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
            action(modal);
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
    when_modal(named(QStringLiteral("DSN Properties")), std::move(action));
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
