#include "qbsupp.h"

#include "text_rules/attribute_string.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

struct qbsupp_list
{
    struct Pair
    {
        std::string key;
        std::string value;
        uint32_t context;
    };
    text_rules::Attributes attributes;
    std::vector<Pair> pairs;
};

namespace {

const qbsupp_list::Pair *pair_at(const qbsupp_list *list, size_t index)
{
    if (!list || index >= list->pairs.size())
        return nullptr;
    return &list->pairs[index];
}

} // namespace

extern "C" {

qbsupp_list *qbsupp_list_create(const char *attributes)
{
    try {
        auto list = std::make_unique<qbsupp_list>();
        list->attributes = text_rules::parse_attributes(attributes);
        return list.release();
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

void qbsupp_list_free(qbsupp_list *list)
{
    delete list;
}

size_t qbsupp_list_pair_count(const qbsupp_list *list)
{
    return list ? list->pairs.size() : 0;
}

const char *qbsupp_list_pair_key(const qbsupp_list *list, size_t index)
{
    const auto pair = pair_at(list, index);
    return pair ? pair->key.c_str() : nullptr;
}

const char *qbsupp_list_pair_value(const qbsupp_list *list, size_t index)
{
    const auto pair = pair_at(list, index);
    return pair ? pair->value.c_str() : nullptr;
}

uint32_t qbsupp_list_pair_context(const qbsupp_list *list, size_t index)
{
    const auto pair = pair_at(list, index);
    return pair ? pair->context : 0;
}

const char *get_attribute_value(qbsupp_list *list, const char *key)
{
    if (!list || !key)
        return nullptr;
    const std::string *value = text_rules::find_attribute(list->attributes, key);
    return value ? value->c_str() : nullptr;
}

int append_pair(qbsupp_list *list, const char *key, const char *value, uint32_t pair_context)
{
    if (!list || !key || !value)
        return -1;
    try {
        list->pairs.push_back({key, value, pair_context});
        return 0;
    } catch (const std::bad_alloc &) {
        return -1;
    }
}

} // extern "C"
