#pragma once

namespace toolkit {

// Whether GTK 2 is loaded in this process (a host such as iODBC's administrator, iodbcadm-gtk).
// Qt's GTK 3 desktop theme must not come into such a process: two GTK versions share symbol
// names, and its calls would bind to GTK 2.
bool gtk2_loaded();

} // namespace toolkit
