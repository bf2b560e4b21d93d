#include "extension_library.h"

#include "os/shared_library.h"

#include <dlfcn.h>

#include <string>

namespace driver_setup {

// The extension is installed beside this library (and built there, too). It stays loaded for
// the process: its application object lives until exit.
qbzetext_complete_info_fn extension_entry()
{
    static const qbzetext_complete_info_fn entry = []() -> qbzetext_complete_info_fn {
        Dl_info self{};
        if (!dladdr(reinterpret_cast<void *>(&extension_entry), &self) || !self.dli_fname)
            return nullptr;
        std::string path = self.dli_fname;
        path.erase(path.find_last_of('/') + 1);
        path += EXTENSION_FILE_NAME;
        const auto library = os::LibraryReference::load_for_process(path.c_str());
        return reinterpret_cast<qbzetext_complete_info_fn>(library.symbol("complete_info"));
    }();
    return entry;
}

} // namespace driver_setup
