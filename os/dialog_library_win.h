// qbzetext.dll imports nothing but Windows itself, so that a host can load it by full path from
// any folder; the dialog and everything of Qt live in qbzetext_dialog.dll beside it, loaded on
// the first call.
#pragma once

namespace os {

// The file name of the half that holds the dialog, beside qbzetext.dll.
inline constexpr wchar_t dialog_library_name[] = L"qbzetext_dialog.dll";

// An export of the dialog's half, loaded once from this module's folder with that folder
// searched first for its own imports (Qt, the support library, mingw's runtime); null when it
// or the export cannot be found. The half stays loaded until the process ends: the application
// object it may build lives until then.
void *dialog_library_symbol(const char *name);

// A DLL from this module's folder, loaded as the dialog's half is: that folder searched first
// for its imports, and without Windows' own message box when it fails. Null when it cannot be
// loaded; the caller keeps the reference it takes.
void *load_library_beside_this_module(const wchar_t *file_name);

} // namespace os
