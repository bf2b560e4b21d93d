#pragma once

// Makes sure a QApplication exists for the dialog: the host's own, else one that this library
// builds once per process. False when widgets cannot run here (no display, or the host's
// application object is not a QApplication): building or using one would abort the process.
bool ensure_widget_application();
