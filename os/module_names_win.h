// The Windows build's four DLLs, by the file names their loaders look for beside themselves.
// cmake/windows_modules.cmake names the targets' files after these lines and checks each .def
// against them, so a loader and the file it loads cannot disagree.
#pragma once

namespace os {

// The extension that hosts load, from any folder: it imports Windows' own DLLs alone.
inline constexpr wchar_t extension_module[] = L"qbzetext.dll";
// The extension's half with the dialog and Qt, which the extension loads beside itself.
inline constexpr wchar_t extension_dialog_module[] = L"qbzetext_dialog.dll";
// The driver's Setup= DLL, which the installer loads by full path: Windows' own DLLs alone.
inline constexpr wchar_t setup_module[] = L"qbzetsetup.dll";
// The setup's half with ConfigDSN's work and Qt, which the Setup= DLL loads beside itself; it
// loads the extension beside itself in turn.
inline constexpr wchar_t setup_dialog_module[] = L"qbzetsetup_dialog.dll";

} // namespace os
