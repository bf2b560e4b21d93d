// Typing as a keyboard of any layout does: one key press and release per character, carrying the
// character as its text. QTest's own key clicks know ASCII only.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

inline void type_text(QWidget *widget, const QString &text)
{
    for (qsizetype at = 0; at < text.size(); ++at) {
        // A character outside the BMP is one key press carrying both of its surrogates.
        const qsizetype units = text[at].isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(at, units);
        at += units - 1;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(widget, &release);
    }
}
