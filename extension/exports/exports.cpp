// The C face of the library: nothing of C++ crosses it, exceptions included.
#include "qbzetext.h"

#include "config_name.h"
#include "run_setup.h"

extern "C" {

QBZETEXT_API int32_t QBZETEXT_CALL complete_info(void *attribute_list, void *, void *, void *,
                                                 const uint32_t *host_record)
{
    try {
        return run_setup(attribute_list, host_record);
    } catch (...) {
        return QBZETEXT_NOTHING_APPENDED;
    }
}

QBZETEXT_API char *QBZETEXT_CALL config_name(void)
{
    return new_config_name();
}

} // extern "C"
