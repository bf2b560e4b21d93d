#include "default_working_path.h"

#include <sys/stat.h>

#include <cstdlib>

namespace os {

// TMPDIR where it names a directory, as the C library's own temporary files have it, else /tmp;
// as given, in its own bytes. The Windows default, the drive root "c:\", is only a relative file
// name here.
std::string default_working_path()
{
    const char *tmpdir = std::getenv("TMPDIR");
    struct stat status
    {
    };
    if (tmpdir && *tmpdir && stat(tmpdir, &status) == 0 && S_ISDIR(status.st_mode))
        return tmpdir;
    return "/tmp";
}

} // namespace os
