#include "entry_rules.h"

#include "settings/number_text.h"
#include "settings/settings_table.h"
#include "storable_text.h"

#include <algorithm>

namespace odbc_ini {

namespace {

using text_rules::Attribute;

// Why value is not a number the setting's spin box shows as it is, or empty.
std::string number_error(const Attribute &entry, const settings::NumberRange &range)
{
    const std::string &value = entry.value;
    const bool digits = !value.empty() && std::all_of(value.begin(), value.end(),
                                                      [](char c) { return c >= '0' && c <= '9'; });
    const int number = settings::number_from_text(value.c_str());
    if (digits && number >= range.minimum && number <= range.maximum)
        return {};
    return "the value of " + entry.key + " is not a whole number from " +
           settings::number_to_text(range.minimum) + " to " +
           settings::number_to_text(range.maximum);
}

} // namespace

std::string unstorable_entry(const text_rules::Attributes &entries, qsizetype longest_line)
{
    for (const Attribute &entry : entries) {
        const QString error =
            odbc_ini::entry_error(QByteArray::fromStdString(entry.key),
                                  QByteArray::fromStdString(entry.value), longest_line);
        if (!error.isEmpty())
            return error.toStdString();
        for (const settings::Setting &setting : settings::all_settings) {
            // The written key (SORT_MEM_SIZE) is stored under the read one, and reading
            // ignores case.
            if (setting.kind == settings::Kind::number &&
                text_rules::same_ignoring_case(entry.key, setting.key_read)) {
                std::string why = number_error(entry, setting.range);
                if (!why.empty())
                    return why;
            }
        }
    }
    return {};
}

} // namespace odbc_ini
