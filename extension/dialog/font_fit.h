// The dialog is placed in pixels for the desktop's usual font (DejaVu Sans 9 pt at 96 dpi). A
// larger font makes every box grow by one factor, as dialog units grow with the font on
// Windows, so that no caption, button text or number is cut.
#pragma once

#include <QList>

class QWidget;

// The widgets the dialog places by pixel geometry itself: its own children and whatever its
// group boxes hold. The tab pages and the widgets' inner parts are laid out by Qt.
QList<QWidget *> placed_widgets(QWidget *dialog);

// 1 when every caption, button text and spin box number of the placed widgets fits its box in
// the font it is shown in; otherwise the smallest factor by which the boxes must grow for all
// to fit. Measured once per process for each set of fonts, styles, locale and resolution; the
// texts and boxes are taken to be the dialog's own constants.
double font_fit_scale(const QList<QWidget *> &placed);

// Multiplies the placed widgets' geometry and the dialog's fixed size by scale. Edges are
// scaled, not sizes, so that neighbouring boxes stay as far apart as before.
void scale_geometry(QWidget *dialog, const QList<QWidget *> &placed, double scale);
