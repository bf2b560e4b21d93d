// Call to visible: the time from a start to a dialog's Show, each dialog closed as soon as it
// shows.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

#include <functional>
#include <vector>

class QDialog;

class ShowWatch : public QObject
{
public:
    // Whether the setup dialog is closed by its OK button, as a user presses it (so that the
    // pairs are appended), rather than rejected.
    bool accept = false;
    // The texts of the setup dialog's path fields as it first showed, in row order.
    QStringList shown_paths;

    // Milliseconds from run's start to the Show of the dialog it opens.
    double time_to_visible(const std::function<void()> &run);

    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void close_soon(QDialog *dialog);

    QElapsedTimer clock_;
    qint64 shown_at_ns_ = -1;
};

double median(std::vector<double> values);
