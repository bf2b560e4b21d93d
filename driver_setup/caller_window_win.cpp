#include "caller_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <windows.h>

namespace driver_setup {

// The caller's top-level window is kept from input while ours are open over it; each of our
// top-level windows shown meanwhile is owned by it (Windows keeps an owned window above its
// owner) and centred on it.
struct CallerWindow::Held : QObject
{
    HWND caller = nullptr;
    bool was_disabled = false;
    QWindow *foreign = nullptr;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt keeps no foreign window as an owner: the owner is set on the native window, once
        // Qt has shown it (and so made its own choice).
        if (event->type() == QEvent::Expose) {
            auto *window = qobject_cast<QWindow *>(watched);
            if (window && window != foreign && window->isTopLevel() && window->handle()) {
                const HWND ours = reinterpret_cast<HWND>(window->winId());
                if (ours != caller && GetWindow(ours, GW_OWNER) != caller)
                    SetWindowLongPtrW(ours, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(caller));
            }
            return false;
        }
        if (event->type() != QEvent::Show)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || !widget->isWindow())
            return false;
        if (QWindow *window = widget->windowHandle(); window && !window->transientParent())
            window->setTransientParent(foreign);
        RECT area{};
        if (GetWindowRect(caller, &area)) {
            const qreal ratio = widget->devicePixelRatioF();
            const QPoint centre(int((area.left + area.right) / 2 / ratio),
                                int((area.top + area.bottom) / 2 / ratio));
            const QSize size = widget->frameGeometry().size();
            widget->move(centre.x() - size.width() / 2, centre.y() - size.height() / 2);
        }
        return false;
    }
};

CallerWindow::CallerWindow(void *window)
{
    HWND given = static_cast<HWND>(window);
    if (!given || !IsWindow(given) || !QCoreApplication::instance())
        return;
    held_ = std::make_unique<Held>();
    held_->caller = GetAncestor(given, GA_ROOT);
    if (!held_->caller)
        held_->caller = given;
    held_->foreign = QWindow::fromWinId(reinterpret_cast<WId>(held_->caller));
    held_->was_disabled = EnableWindow(held_->caller, FALSE) != 0;
    QCoreApplication::instance()->installEventFilter(held_.get());
}

CallerWindow::~CallerWindow()
{
    if (!held_)
        return;
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(held_.get());
    if (!held_->was_disabled) {
        EnableWindow(held_->caller, TRUE);
        // Windows gave the activation elsewhere while the caller could take none.
        SetActiveWindow(held_->caller);
    }
    delete held_->foreign;
}

} // namespace driver_setup
