/* The list of a host that brings its own get_attribute_value and append_pair. */
#ifndef OWN_QBSUPP_H
#define OWN_QBSUPP_H

#include <qbsupp.h>

#include <stdio.h>

#define OWN_LIST_PAIRS 10

struct own_list
{
    const char *dsn;
    uint32_t expected_context;
    int lookups;
    int count;
    char pairs[OWN_LIST_PAIRS][600];
};

#if defined(__GNUC__)
#define OWN_QBSUPP_API __attribute__((visibility("default")))
#else
#define OWN_QBSUPP_API
#endif

/* The host's own way to make a list: what makes the host need its library at all. */
OWN_QBSUPP_API struct own_list *own_list_create(const char *dsn, uint32_t pair_context);

#endif
