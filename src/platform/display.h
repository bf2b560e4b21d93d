#pragma once

namespace platform {

// Whether the widget toolkit can open its display, decided as cheaply as the toolkit itself
// would: a platform named in QT_QPA_PLATFORM is trusted, so is a Wayland session, and an X
// display is tried with one connection. Building the application object without one aborts
// the process.
bool display_available();

} // namespace platform
