#pragma once

namespace os {

// Whether the caller runs on the process's main thread, the one the program started on: Qt
// wants its application object there.
bool on_main_thread();

} // namespace os
