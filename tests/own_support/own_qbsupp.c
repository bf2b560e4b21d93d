/* A host's own support library: the two functions the extension imports, over a list of the
 * host's own making that the real support library could not read. */
#include "own_qbsupp.h"

#include <stdlib.h>
#include <string.h>

struct own_list *own_list_create(const char *dsn, uint32_t pair_context)
{
    struct own_list *list = calloc(1, sizeof *list);
    if (list) {
        list->dsn = dsn;
        list->expected_context = pair_context;
    }
    return list;
}

const char *get_attribute_value(qbsupp_list *list, const char *key)
{
    struct own_list *own = (struct own_list *)list;
    ++own->lookups;
    return strcmp(key, "DSN") == 0 ? own->dsn : NULL;
}

int append_pair(qbsupp_list *list, const char *key, const char *value, uint32_t pair_context)
{
    struct own_list *own = (struct own_list *)list;
    if (own->count == OWN_LIST_PAIRS || pair_context != own->expected_context)
        return -1;
    snprintf(own->pairs[own->count++], sizeof own->pairs[0], "%s=%s", key, value);
    return 0;
}
