#pragma once

// Whether Qt can open a display here: a platform named in QT_QPA_PLATFORM, a Wayland session, or
// an X display that answers. Without one, Qt would abort the program.
bool can_open_display();
