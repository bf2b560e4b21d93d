// Acts on modal windows from a timer, the way a person would once the window is up: a host's
// call blocks in the dialog's event loop until something closes it.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

using ModalAction = std::function<void(QWidget *)>;
using ModalMatch = std::function<bool(QWidget *)>;

// Runs action once the active modal widget matches. Aborts the test process when nothing
// matches within ten seconds, so that a window that never shows fails instead of hanging.
// When a check failed in the action, the window and any modal window above it are closed
// afterwards, so that a broken expectation fails the test instead of blocking it.
void when_modal(ModalMatch match, ModalAction action);

// The setup dialog ("DSN Properties").
void when_setup_shown(ModalAction action);

ModalMatch named(const QString &object_name);

// A child of the window by object name, or the test process aborts.
template <typename T> T *child(QWidget *window, const char *object_name)
{
    T *found = window->findChild<T *>(QString::fromLatin1(object_name));
    if (!found)
        qFatal("no child %s in %s", object_name, qPrintable(window->objectName()));
    return found;
}

// A real mouse click on the visible push button of window with this text.
void click_button(QWidget *window, const QString &text);
