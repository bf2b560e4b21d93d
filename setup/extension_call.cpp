#include "extension_call.h"

#include "extension_library.h"
#include "qbsupp.h"

#include <memory>
#include <string>

namespace setup {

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
