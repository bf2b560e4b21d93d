// Call to visible and call to return: the time from a start to a dialog's Show, and to the end
// of the run that showed it, each dialog closed as soon as it shows.
#pragma once

#include "floor_dialog.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

#include <functional>
#include <vector>

class QDialog;

class ShowWatch : public QObject
{
public:
    struct Timing
    {
        double visible_ms;
        double returned_ms;
    };

    // Whether a dialog is closed by its OK button, as a user presses it (so that the setup
    // dialog appends its pairs), rather than rejected.
    bool accept = false;
    // The texts of the setup dialog's path fields as it first showed, in row order.
    QStringList shown_paths;
    // The rest of what it showed then, in its language.
    FloorTexts shown_texts;

    // Milliseconds from run's start to the Show of the dialog it opens.
    // The same, and to run's return.
    Timing time(const std::function<void()> &run);

    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void close_soon(QDialog *dialog);

    QElapsedTimer clock_;
    qint64 shown_at_ns_ = -1;
    bool setup_seen_ = false;
};

double median(std::vector<double> values);
