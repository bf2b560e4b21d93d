#pragma once

#include "toolkit/platform_choice/qt_platform.h"

#include <QString>

// Makes sure a QApplication exists for the dialog: the host's own, else one that this library
// builds once per process, on the main thread. False when widgets cannot run here (no Qt
// platform can start, or the host's application object is not a QApplication: building or
// using one would abort the process), and on any other thread while there is none.
bool ensure_widget_application();

// The same where the caller has already asked which platform Qt would start, so that the
// display is not probed twice.
bool ensure_widget_application(const toolkit::QtPlatformChoice &choice);

// Qt's notice, as its application object starts, that XDG_RUNTIME_DIR is unset (as for root, and
// under su or setpriv) and where it puts its runtime folder instead: nothing a user could act on.
// Held back from the host's message handler while this library builds the object; a host of its
// own (dsn-setup) may hold it back likewise.
bool uninformative_qt_message(const QString &message);
