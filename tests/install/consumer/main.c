/* Loads the installed extension and prints its registry path; uses the support library. */
#include "qbsupp.h"
#include "qbzetext.h"

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(void)
{
    qbsupp_list *list = qbsupp_list_create("DSN=consumer\0");
    const char *dsn = get_attribute_value(list, "dsn");
    if (!dsn || strcmp(dsn, "consumer") != 0) {
        fprintf(stderr, "the support library did not read the list\n");
        return 1;
    }
    qbsupp_list_free(list);

    void *extension = dlopen(EXTENSION_PATH, RTLD_NOW);
    if (!extension) {
        fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    qbzetext_config_name_fn config_name;
    *(void **)&config_name = dlsym(extension, "config_name");
    char *name = config_name ? config_name() : NULL;
    if (!name) {
        fprintf(stderr, "no config_name\n");
        return 1;
    }
    printf("%s\n", name);
    free(name);
    return 0;
}
