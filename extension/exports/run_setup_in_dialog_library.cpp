// qbzetext.dll's run_setup on Windows: the dialog's half does the setup (see
// os/dialog_library_win.h); where that half cannot be loaded, nothing is appended.
#include "run_setup.h"

#include "os/dialog_library_win.h"
#include "qbzetext.h"

std::int32_t run_setup(void *attribute_list, const std::uint32_t *host_record)
{
    const auto complete_info =
        reinterpret_cast<qbzetext_complete_info_fn>(os::dialog_library_symbol("complete_info"));
    if (!complete_info)
        return QBZETEXT_NOTHING_APPENDED;
    return complete_info(attribute_list, nullptr, nullptr, nullptr, host_record);
}
