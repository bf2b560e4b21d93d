#include "qbsupp.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

struct qbsupp_list
{
    struct Attribute
    {
        std::string key;
        std::string value;
    };
    struct Pair
    {
        std::string key;
        std::string value;
        uint32_t context;
    };
    std::vector<Attribute> attributes;
    std::vector<Pair> pairs;
};

namespace {

bool same_key(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

std::vector<qbsupp_list::Attribute> parse_attributes(const char *attributes)
{
    std::vector<qbsupp_list::Attribute> parsed;
    if (!attributes)
        return parsed;
    for (const char *entry = attributes; *entry; entry += std::strlen(entry) + 1) {
        const std::string_view text(entry);
        const auto equals = text.find('=');
        if (equals == std::string_view::npos)
            continue;
        parsed.push_back(
            {std::string(text.substr(0, equals)), std::string(text.substr(equals + 1))});
    }
    return parsed;
}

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
        list->attributes = parse_attributes(attributes);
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
    for (const auto &attribute : list->attributes) {
        if (same_key(attribute.key, key))
            return attribute.value.c_str();
    }
    return nullptr;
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
