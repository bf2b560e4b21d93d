#include "loading.h"

#include "odbc/installer/odbc_installer.h"
#include "settings/new_data_source.h"
#include "settings/number_text.h"

#include <algorithm>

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
    Values values;
    const char *section = get_attribute_value(attribute_list, data_source_key);
    Texts texts;
    if (!section) {
        texts = new_data_source_texts();
    } else {
        for (std::size_t row = 0; row < setting_count; ++row)
            texts[row] = existing_value(attribute_list, section, all_settings[row], installer);
    }
    std::copy_n(texts.begin(), path_count, values.paths.begin());
    values.sort_mem = number_from_text(texts[sort_mem_row].c_str());
    values.rs_mem = number_from_text(texts[rs_mem_row].c_str());
    return values;
}

} // namespace settings
