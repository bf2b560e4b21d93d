#include "entry/run_setup.h"

#include "dialog/setup.h"
#include "entry/application.h"
#include "entry/per_call_state.h"

#include <memory>

std::int32_t run_setup(void *attribute_list, const std::uint32_t *host_record)
{
    auto &state = per_call_state();
    state.result_code = result_nothing_appended;
    state.pair_context = host_record ? host_record[1] : 0;
    if (!ensure_widget_application())
        return state.result_code;
    state.attribute_list = attribute_list;

    auto dialog = std::make_unique<Setup>(nullptr, "DSN Properties");
    dialog->load_settings(attribute_list);
    dialog->exec();
    dialog.reset();
    return state.result_code;
}
