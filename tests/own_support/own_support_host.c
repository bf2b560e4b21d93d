/* A host with its own support functions (own_qbsupp.c): exported from the executable, or in a
 * libqbsupp.so.1 of its own that it loads before the extension. The extension must call them,
 * not the real support library's. Usage: own_support_host PATH/TO/libqbzetext.so.1 */
#include "own_qbsupp.h"

#include <qbzetext.h>

#include <dlfcn.h>
#include <stdlib.h>

int main(int argc, char **argv)
{
    void *module = argc > 1 ? dlopen(argv[1], RTLD_NOW) : NULL;
    if (!module) {
        fprintf(stderr, "cannot load the extension: %s\n", argc > 1 ? dlerror() : "no path");
        return 2;
    }
    qbzetext_complete_info_fn complete_info;
    *(void **)&complete_info = dlsym(module, "complete_info");

    struct own_list *list = own_list_create("own-support", 0xC0FFEE);
    if (!list)
        return 2;
    const uint32_t host_record[2] = {0, list->expected_context};
    const int32_t result = complete_info((qbsupp_list *)list, NULL, NULL, NULL, host_record);
    for (int i = 0; i < list->count; ++i)
        printf("%s\n", list->pairs[i]);
    const int lookups = list->lookups, count = list->count;
    free(list);
    if (lookups == 0) {
        fprintf(stderr, "the extension never called this host's get_attribute_value\n");
        return 1;
    }
    return result == QBZETEXT_APPENDED && count == OWN_LIST_PAIRS ? 0 : 1;
}
