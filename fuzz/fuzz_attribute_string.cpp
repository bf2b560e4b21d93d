// The support library's attribute-string parser on any bytes, ended the way a host ends the
// list, in a heap block of exactly that size: nothing may be read past it.
#include "qbsupp.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto attributes = std::make_unique<char[]>(size + 2);
    std::memcpy(attributes.get(), data, size);
    attributes[size] = '\0';
    attributes[size + 1] = '\0';

    qbsupp_list *list = qbsupp_list_create(attributes.get());
    if (!list)
        return 0;
    // Every key the string spells is found, with a value that ends inside the list's own copy.
    for (const char *entry = attributes.get(); *entry; entry += std::strlen(entry) + 1) {
        const char *equals = std::strchr(entry, '=');
        if (!equals)
            continue;
        const std::string key(entry, size_t(equals - entry));
        if (!get_attribute_value(list, key.c_str()))
            std::abort();
    }
    for (const char *key : {"DSN", "schema_path", "", "="})
        get_attribute_value(list, key);
    if (append_pair(list, "KEY", attributes.get(), 1) != 0 || qbsupp_list_pair_count(list) != 1)
        std::abort();
    qbsupp_list_free(list);
    return 0;
}
