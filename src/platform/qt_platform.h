#pragma once

namespace platform {

// Whether Qt's GUI can start here: building a QApplication where no platform plugin starts
// aborts the whole process. Decided as Qt decides, before it is asked to: the platforms named
// in QT_QPA_PLATFORM, else the ones this Qt build would try by default; a platform counts when
// its plugin lies where Qt looks for plugins and its display server answers.
bool qt_platform_can_start();

} // namespace platform
