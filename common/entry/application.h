#pragma once

#include "platform/qt_platform.h"

// Makes sure a QApplication exists for the dialog: the host's own, else one that this library
// builds once per process, on the main thread. False when widgets cannot run here (no Qt
// platform can start, or the host's application object is not a QApplication: building or
// using one would abort the process), and on any other thread while there is none.
bool ensure_widget_application();

// The same where the caller has already asked which platform Qt would start, so that the
// display is not probed twice.
bool ensure_widget_application(const platform::QtPlatformChoice &choice);
