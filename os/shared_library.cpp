// What a library reference does alike on every platform; loading and releasing are the
// platform's (shared_library_posix.cpp, shared_library_win.cpp).
#include "shared_library.h"

#include <utility>

namespace os {

LibraryReference::~LibraryReference()
{
    release();
}

LibraryReference::LibraryReference(LibraryReference &&other) noexcept
    : handle_(std::exchange(other.handle_, nullptr))
{
}

LibraryReference &LibraryReference::operator=(LibraryReference &&other) noexcept
{
    if (this != &other) {
        release();
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

} // namespace os
