#include "main_thread.h"

#include <unistd.h>

namespace os {

// The main thread's id is the process id.
bool on_main_thread()
{
    return gettid() == getpid();
}

} // namespace os
