#include "extension_host.h"

#include "host_side/host_call.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

QByteArray attribute_string(const Attributes &attributes)
{
    QByteArray text;
    for (const auto &[key, value] : attributes)
        text += key + '=' + value + '\0';
    return text + '\0';
}

} // namespace

AttributeList::AttributeList(const Attributes &attributes)
    : list_(qbsupp_list_create(attribute_string(attributes).constData()))
{
}

AttributeList AttributeList::from_string(const QByteArray &attribute_string)
{
    return AttributeList(qbsupp_list_create(attribute_string.constData()));
}

AttributeList::~AttributeList()
{
    qbsupp_list_free(list_);
}

AttributeList::AttributeList(AttributeList &&other) noexcept : list_(other.list_)
{
    other.list_ = nullptr;
}

QList<QByteArray> AttributeList::pairs() const
{
    QList<QByteArray> lines;
    for (size_t i = 0; i < qbsupp_list_pair_count(list_); ++i)
        lines << QByteArray(qbsupp_list_pair_key(list_, i)) + '=' +
                     qbsupp_list_pair_value(list_, i);
    return lines;
}

QList<uint32_t> AttributeList::contexts() const
{
    QList<uint32_t> contexts;
    for (size_t i = 0; i < qbsupp_list_pair_count(list_); ++i)
        contexts << qbsupp_list_pair_context(list_, i);
    return contexts;
}

Extension::Extension(const char *path) : handle_(dlopen(path, RTLD_NOW | RTLD_LOCAL))
{
    if (!handle_) {
        std::fprintf(stderr, "cannot load %s: %s\n", path, dlerror());
        std::abort();
    }
    complete_info_ = reinterpret_cast<qbzetext_complete_info_fn>(dlsym(handle_, "complete_info"));
    config_name_ = reinterpret_cast<qbzetext_config_name_fn>(dlsym(handle_, "config_name"));
}

Extension::~Extension()
{
    unload();
}

void Extension::unload()
{
    if (handle_)
        dlclose(handle_);
    handle_ = nullptr;
}

int32_t Extension::complete_info(void *attribute_list, const uint32_t *host_record,
                                 void *unused) const
{
    return complete_info_(attribute_list, unused, unused, unused, host_record);
}

char *Extension::config_name() const
{
    return config_name_();
}

Outcome call_extension(const Extension &extension, const Attributes &attributes)
{
    const host_call::Result call =
        host_call::call(extension.entry(), attribute_string(attributes).toStdString());
    Outcome outcome{call.code, {}};
    for (const text_rules::Attribute &pair : call.pairs)
        outcome.pairs << QByteArray::fromStdString(pair.key + '=' + pair.value);
    return outcome;
}
