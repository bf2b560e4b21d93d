#include "extension_call.h"

#include "qbsupp.h"
#include "qbzetext.h"

#include <dlfcn.h>

#include <memory>
#include <string>

namespace setup {

namespace {

// The extension is installed beside this library (and built there, too). Loaded once; it is
// linked NODELETE, so it stays for the process in any case.
qbzetext_complete_info_fn extension_entry()
{
    static const qbzetext_complete_info_fn entry = []() -> qbzetext_complete_info_fn {
        Dl_info self{};
        if (!dladdr(reinterpret_cast<void *>(&run_extension), &self) || !self.dli_fname)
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

} // namespace

bool extension_available()
{
    return extension_entry() != nullptr;
}

ExtensionResult run_extension(const Attributes &attributes)
{
    ExtensionResult result;
    const qbzetext_complete_info_fn complete_info = extension_entry();
    if (!complete_info)
        return result;
    result.loaded = true;
    const std::unique_ptr<qbsupp_list, decltype(&qbsupp_list_free)> list(
        qbsupp_list_create(attribute_string(attributes).c_str()), qbsupp_list_free);
    if (!list)
        return result;
    const uint32_t record[2] = {0, 0};
    if (complete_info(list.get(), nullptr, nullptr, nullptr, record) != QBZETEXT_APPENDED)
        return result;
    Attributes pairs;
    for (size_t i = 0; i < qbsupp_list_pair_count(list.get()); ++i)
        pairs.push_back(
            {qbsupp_list_pair_key(list.get(), i), qbsupp_list_pair_value(list.get(), i)});
    result.pairs = std::move(pairs);
    return result;
}

} // namespace setup
