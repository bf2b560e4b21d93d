// Notices when the setup dialog first shows, in whichever application object the call runs:
// dsn-setup's own, or the one the extension builds inside complete_info.
#pragma once

#include <QObject>

#include <functional>

class DialogWatch : public QObject
{
    Q_OBJECT

public:
    // on_shown runs once, as the dialog shows (its settings are loaded by then). One watch at
    // a time.
    explicit DialogWatch(std::function<void()> on_shown);
    ~DialogWatch() override;

    bool shown() const { return shown_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static void attach_to_application();

    std::function<void()> on_shown_;
    bool shown_ = false;
};
