// A dynamic library loaded at run time, unloaded when the object goes.
#pragma once

namespace platform {

class SharedLibrary
{
public:
    // Tries to load file_name; loaded() tells whether that worked.
    explicit SharedLibrary(const char *file_name);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary &) = delete;
    SharedLibrary &operator=(const SharedLibrary &) = delete;

    bool loaded() const { return handle_ != nullptr; }
    // The address of an exported symbol, or null when it is missing or nothing is loaded.
    void *symbol(const char *name) const;

private:
    void *handle_;
};

} // namespace platform
