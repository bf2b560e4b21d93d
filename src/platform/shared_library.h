// Dynamic libraries loaded at run time for the rest of the process.
#pragma once

namespace platform {

// Loads file_name and keeps it loaded until the process ends; null when it cannot be loaded.
// Never unloading matters for libraries that keep state in their own globals, such as the
// ODBC installer's cache of what it read: unloading would strand that memory.
void *load_library_for_process(const char *file_name);

// The address of an exported symbol of a loaded library, or null.
void *library_symbol(void *library, const char *name);

} // namespace platform
