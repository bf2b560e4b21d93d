#include "dialog/setup.h"

#include "dialog/border_field.h"
#include "host/support_library.h"
#include "platform/current_directory.h"
#include "platform/default_working_path.h"
#include "platform/odbc_installer.h"
#include "settings/number_text.h"
#include "settings/settings_table.h"

#include <QLineEdit>
#include <QSpinBox>

#include <string>

namespace {

// An existing data source's setting: the attribute list's entry even when it is empty, else
// the section's entry in ODBC.INI, else the default.
std::string existing_value(void *attribute_list, const char *section,
                           const settings::Setting &setting,
                           const platform::OdbcInstaller &installer)
{
    if (const char *value = get_attribute_value(attribute_list, setting.key_read))
        return value;
    return installer.read_odbc_ini(section, setting.key_read, setting.existing_default);
}

void put_text(QLineEdit *field, const std::string &text)
{
    BorderField::load(field, text.c_str());
}

} // namespace

void Setup::load_settings(void *attribute_list)
{
    load_settings(attribute_list, platform::OdbcInstaller::system());
}

void Setup::load_settings(void *attribute_list, const platform::OdbcInstaller &installer)
{
    const auto fields = path_fields();
    const char *section = get_attribute_value(attribute_list, settings::data_source_key);
    if (!section) {
        const std::string directory = platform::current_directory();
        put_text(schema_path, directory);
        put_text(data_path, directory);
        const std::string working_path = platform::default_working_path();
        for (auto field : {sort_path, rs_path, blob_path})
            put_text(field, working_path);
        sort_spin->setValue(settings::new_sort_mem);
        rs_spin->setValue(settings::new_rs_mem);
        return;
    }
    for (std::size_t row = 0; row < fields.size(); ++row)
        put_text(fields[row],
                 existing_value(attribute_list, section, settings::path_settings[row], installer));
    sort_spin->setValue(settings::number_from_text(
        existing_value(attribute_list, section, settings::sort_mem_setting, installer).c_str()));
    rs_spin->setValue(settings::number_from_text(
        existing_value(attribute_list, section, settings::rs_mem_setting, installer).c_str()));
}
