// Whether this process can show the user a dialog, and the application object for it.
#pragma once

namespace driver_setup {

// Null when a dialog can run here (the application object then exists), else why not, as a
// static text to post.
const char *why_no_dialog();

} // namespace driver_setup
