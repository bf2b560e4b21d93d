#include "pairs.h"

#include "number_text.h"

#include <array>
#include <cstdio>

namespace settings {

namespace {

std::string numbered_key(const char *format, int number)
{
    std::array<char, 256> buffer{};
    std::snprintf(buffer.data(), buffer.size(), format, number);
    return buffer.data();
}

} // namespace

std::string sqi_target_key()
{
    return numbered_key(sqi_target_key_format, 1);
}

std::string target_string(const std::string &schema_path, const std::string &data_path)
{
    return "SCHEMA_PATH=" + schema_path + ";DATA_PATH=" + data_path + ";";
}

text_rules::Attributes pairs_to_save(const Texts &texts)
{
    text_rules::Attributes pairs;
    for (std::size_t row = 0; row < setting_count; ++row)
        pairs.push_back({all_settings[row].key_written, texts[row]});
    pairs.push_back(
        {sqi_target_key(), target_string(texts[schema_path_row], texts[data_path_row])});
    pairs.push_back({numbered_key(sqi_driver_key_format, 1), sqi_driver_module});
    pairs.push_back({sqi_count_key, number_to_text(sqi_target_count)});
    return pairs;
}

} // namespace settings
