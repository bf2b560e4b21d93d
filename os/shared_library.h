// Dynamic libraries found or loaded at run time.
#pragma once

namespace os {

// One reference to a loaded dynamic library, given up with the object. A library loaded for the
// process stays loaded all the same; one the host loaded stays as long as the host keeps it.
class LibraryReference
{
public:
    LibraryReference() = default;
    // The library if the process has it loaded already, under this name or under another file
    // name with this one as its SONAME; never loads it. Null when it is not loaded.
    static LibraryReference already_loaded(const char *file_name);
    // Loads file_name, if need be, and keeps it loaded until the process ends; null when it
    // cannot be loaded. Never unloading matters for libraries that keep state in their own
    // globals, such as the ODBC installer's cache of what it read: unloading would strand it.
    static LibraryReference load_for_process(const char *file_name);

    ~LibraryReference();
    LibraryReference(LibraryReference &&other) noexcept;
    LibraryReference &operator=(LibraryReference &&other) noexcept;
    LibraryReference(const LibraryReference &) = delete;
    LibraryReference &operator=(const LibraryReference &) = delete;

    explicit operator bool() const { return handle_ != nullptr; }
    // The address of an exported symbol, or null.
    void *symbol(const char *name) const;

private:
    explicit LibraryReference(void *handle) : handle_(handle) {}
    void release();

    void *handle_ = nullptr;
};

} // namespace os
