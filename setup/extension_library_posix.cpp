#include "extension_library.h"

#include <dlfcn.h>

#include <string>

namespace setup {

// The extension is installed beside this library (and built there, too). It is linked
// NODELETE, so it stays for the process in any case.
qbzetext_complete_info_fn extension_entry()
{
    static const qbzetext_complete_info_fn entry = []() -> qbzetext_complete_info_fn {
        Dl_info self{};
        if (!dladdr(reinterpret_cast<void *>(&extension_entry), &self) || !self.dli_fname)
            return nullptr;
        std::string path = self.dli_fname;
        path.erase(path.find_last_of('/') + 1);
        path += EXTENSION_FILE_NAME;
        void *library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        return library
                   ? reinterpret_cast<qbzetext_complete_info_fn>(dlsym(library, "complete_info"))
                   : nullptr;
    }();
    return entry;
}

} // namespace setup
