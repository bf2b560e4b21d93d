// Test-side host: loads the built extension with dlopen, as the driver's setup does, and calls
// it with an attribute list of the support library.
#pragma once

#include "qbsupp.h"
#include "qbzetext.h"

#include <QByteArray>
#include <QList>
#include <QPair>

#include <cstdint>

using Attributes = QList<QPair<QByteArray, QByteArray>>;

// An attribute list built from KEY/value entries, freed with the object.
class AttributeList
{
public:
    explicit AttributeList(const Attributes &attributes);
    // The list from a raw attribute string (entries ended by NUL, the list by an empty entry).
    static AttributeList from_string(const QByteArray &attribute_string);
    ~AttributeList();
    AttributeList(AttributeList &&other) noexcept;
    AttributeList(const AttributeList &) = delete;
    AttributeList &operator=(const AttributeList &) = delete;

    qbsupp_list *handle() const { return list_; }
    // The appended pairs, in order, as KEY=value lines.
    QList<QByteArray> pairs() const;
    QList<uint32_t> contexts() const;

private:
    explicit AttributeList(qbsupp_list *list) : list_(list) {}
    qbsupp_list *list_;
};

class Extension
{
public:
    // Loads the extension from path, or the one this build made.
    explicit Extension(const char *path = QBZETEXT_LIBRARY_PATH);
    ~Extension();
    Extension(const Extension &) = delete;
    Extension &operator=(const Extension &) = delete;

    void unload();
    // unused goes into arguments two to four, which the extension must not read.
    int32_t complete_info(void *attribute_list, const uint32_t *host_record = nullptr,
                          void *unused = nullptr) const;
    char *config_name() const;
    qbzetext_complete_info_fn entry() const { return complete_info_; }

private:
    void *handle_;
    qbzetext_complete_info_fn complete_info_ = nullptr;
    qbzetext_config_name_fn config_name_ = nullptr;
};

struct Outcome
{
    int32_t result;
    QList<QByteArray> pairs;
};

// One call with a fresh list of attributes; whatever should act on the dialog is scheduled first.
Outcome call_extension(const Extension &extension, const Attributes &attributes);
