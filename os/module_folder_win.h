// The folder of the module (DLL or program) that holds the calling code. A DLL's Qt DLLs,
// plugins and second half travel with it there, wherever its host lives.
#pragma once

#include <string>

namespace os {

// The folder without a trailing separator, as a full path; empty when Windows cannot say.
std::wstring this_module_folder();

// The folder of a module the process has loaded, by name; empty when it is not loaded.
std::wstring loaded_module_folder(const wchar_t *module_name);

} // namespace os
