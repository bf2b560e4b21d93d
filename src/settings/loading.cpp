#include "settings/loading.h"

#include "platform/current_directory.h"
#include "platform/default_working_path.h"
#include "platform/odbc_installer.h"
#include "settings/number_text.h"

#include <algorithm>

namespace settings {

namespace {

std::string existing_value(qbsupp_list *attribute_list, const char *section, const Setting &setting,
                           const platform::OdbcInstaller &installer)
{
    if (const char *value = get_attribute_value(attribute_list, setting.key_read))
        return value;
    return installer.read_odbc_ini(section, setting.key_read, setting.existing_default);
}

// A default that the field could not show whole would name a directory that is not the one
// meant, and perhaps none: it is left empty instead of cut.
std::string whole_or_empty(std::string path)
{
    return path.size() <= std::size_t(path_max_bytes) ? path : std::string();
}

} // namespace

Values load(qbsupp_list *attribute_list, const platform::OdbcInstaller &installer)
{
    Values values;
    const char *section = get_attribute_value(attribute_list, data_source_key);
    if (!section) {
        const std::string directory = whole_or_empty(platform::current_directory());
        const std::string working_path = whole_or_empty(platform::default_working_path());
        values.paths = {directory, directory, working_path, working_path, working_path};
        return values;
    }
    std::array<std::string, setting_count> texts;
    for (std::size_t row = 0; row < setting_count; ++row)
        texts[row] = existing_value(attribute_list, section, all_settings[row], installer);
    std::copy_n(texts.begin(), path_count, values.paths.begin());
    values.sort_mem = number_from_text(texts[sort_mem_row].c_str());
    values.rs_mem = number_from_text(texts[rs_mem_row].c_str());
    return values;
}

} // namespace settings
