// A setup extension whose complete_info returns 100 before any window shows, as the real one
// does where its toolkit cannot start: lets a host's handling of "no dialog" be seen.
#include "qbzetext.h"

#include <cstdlib>
#include <cstring>

extern "C" {

QBZETEXT_API int32_t QBZETEXT_CALL complete_info(void *, void *, void *, void *, const uint32_t *)
{
    return QBZETEXT_NOTHING_APPENDED;
}

QBZETEXT_API char *QBZETEXT_CALL config_name(void)
{
    return strdup("no dialog");
}
}
