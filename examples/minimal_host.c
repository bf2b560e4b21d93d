/* A minimal host: sets up the data source "sales" in the extension's dialog and prints the
 * settings it returns. Usage: minimal_host [PATH/TO/libqbzetext.so.1] */
#include <qbsupp.h>
#include <qbzetext.h>

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv)
{
    void *module = dlopen(argc > 1 ? argv[1] : "libqbzetext.so.1", RTLD_NOW);
    if (!module) {
        fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    qbzetext_complete_info_fn complete_info;
    qbzetext_config_name_fn config_name;
    *(void **)&complete_info = dlsym(module, "complete_info");
    *(void **)&config_name = dlsym(module, "config_name");
    if (!complete_info || !config_name) {
        fprintf(stderr, "%s\n", dlerror());
        dlclose(module);
        return 2;
    }

    char *registry_path = config_name(); /* ours to free */
    fprintf(stderr, "configuration under %s\n", registry_path ? registry_path : "?");
    free(registry_path);

    /* The attributes as SQLConfigDataSource takes them; the literal adds the final NUL. */
    qbsupp_list *list = qbsupp_list_create("DSN=sales\0schema_path=/srv/zet/schema\0");
    const uint32_t host_record[2] = {0, 7}; /* the second word comes back with each pair */
    const int32_t result = complete_info(list, NULL, NULL, NULL, host_record);
    for (size_t i = 0; i < qbsupp_list_pair_count(list); ++i)
        printf("%s=%s\n", qbsupp_list_pair_key(list, i), qbsupp_list_pair_value(list, i));
    qbsupp_list_free(list);
    dlclose(module);
    return result == QBZETEXT_APPENDED ? 0 : 1;
}
