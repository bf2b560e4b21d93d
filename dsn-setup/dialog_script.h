// What dsn-setup's scripted modes do to the setup dialog once it shows: take pictures of its
// tabs, then press OK or Cancel.
#pragma once

#include "options.h"

#include <QObject>
#include <QString>

class QWidget;

class DialogScript : public QObject
{
    Q_OBJECT

public:
    // Needs the application object.
    DialogScript(const QString &screenshot, Options::Press press);

    // The first error met (a picture that could not be saved), or empty.
    const QString &error() const { return error_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void act_on(QWidget *dialog);
    bool save_tabs(QWidget *dialog);

    bool acted_ = false;
    QString screenshot_;
    Options::Press press_;
    QString error_;
};

// FILE.png for the first tab, FILE-2.png for the second.
QString screenshot_path(const QString &first, int tab);
