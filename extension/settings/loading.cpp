/*
 * Gathers each setting as text first, from one source or another, and only then converts it by its
 * kind, so numbers from the attribute list, ODBC.INI and the defaults all go through the same
 * number rule.
 */
#include "loading.h"

#include "odbc/installer/odbc_installer.h"
#include "settings/new_data_source.h"
#include "settings/number_text.h"

#include <utility>

namespace settings {

namespace {

std::string existing_value(qbsupp_list *attribute_list, const char *section, const Setting &setting,
                           const odbc_installer::OdbcInstaller &installer)
{
    if (const char *value = get_attribute_value(attribute_list, setting.key_read))
        return value;
    return installer.read_odbc_ini(section, setting.key_read, setting.existing_default);
}

} // namespace

Values load(qbsupp_list *attribute_list, const odbc_installer::OdbcInstaller &installer)
{
    const char *section = get_attribute_value(attribute_list, data_source_key);
    Texts texts;
    // Only a null pointer means a new data source: an empty DSN value still takes the other
    // branch, with an empty section name.
    if (!section) {
        texts = new_data_source_texts();
    } else {
        for (std::size_t row = 0; row < setting_count; ++row)
            texts[row] = existing_value(attribute_list, section, all_settings[row], installer);
    }
    Values values;
    for (std::size_t row = 0; row < setting_count; ++row) {
        if (all_settings[row].kind == Kind::number)
            values[row].number = number_from_text(texts[row].c_str());
        else
            values[row].path = std::move(texts[row]);
    }
    return values;
}

} // namespace settings
