// qbzetext.dll imports nothing but Windows itself, so that a host can load it by full path from
// any folder; the dialog and everything of Qt live in its dialog half beside it
// (os/module_names_win.h), loaded on the first call.
#pragma once

namespace os {

// An export of the dialog's half, loaded once from this module's folder with that folder
// searched first for its own imports (Qt, the support library, mingw's runtime); null when it
// or the export cannot be found. The half stays loaded until the process ends: the application
// object it may build lives until then.
void *dialog_library_symbol(const char *name);

// A DLL from this module's folder, loaded as the dialog's half is: that folder searched first
// for its imports, and without Windows' own message box when it fails. Null when it cannot be
// loaded; the caller keeps the reference it takes.
void *load_library_beside_this_module(const wchar_t *file_name);

// LoadLibraryExW(path, nullptr, flags) with Windows' error boxes off for this thread while it
// runs: a missing or broken DLL fails the call, never with a message box that waits for a user.
// GetLastError() tells why, as the load left it.
void *load_library_quietly(const wchar_t *path, unsigned long flags);

} // namespace os
