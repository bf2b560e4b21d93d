#include "config_name.h"

#include <cstdlib>
#include <cstring>

char *new_config_name()
{
    static constexpr char path[] = "Software\\Quillbay ZET\\Configuration";
    static_assert(sizeof(path) == 36, "35 characters and the terminator");
    // One byte more than the path needs: hosts were promised a buffer of 37 bytes and may rely
    // on its size, so it stays 37.
    auto buffer = static_cast<char *>(std::malloc(37));
    if (buffer)
        std::memcpy(buffer, path, sizeof(path));
    return buffer;
}
