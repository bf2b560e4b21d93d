/*
 * Plays the host for one call: builds a list from the attribute string, hands it to complete_info
 * and collects the pairs appended to it.
 */
#include "host_call.h"

#include "qbsupp.h"

#include <memory>

namespace host_call {

Result call(qbzetext_complete_info_fn complete_info, const std::string &attribute_string)
{
    Result result;
    const std::unique_ptr<qbsupp_list, decltype(&qbsupp_list_free)> list(
        qbsupp_list_create(attribute_string.c_str()), qbsupp_list_free);
    if (!list)
        return result;
    result.called = true;
    // run_setup takes record[1] as the pair context, so 0 goes with each append.
    const uint32_t record[2] = {0, 0};
    result.code = complete_info(list.get(), nullptr, nullptr, nullptr, record);
    for (size_t i = 0; i < qbsupp_list_pair_count(list.get()); ++i)
        result.pairs.push_back(
            {qbsupp_list_pair_key(list.get(), i), qbsupp_list_pair_value(list.get(), i)});
    return result;
}

} // namespace host_call
