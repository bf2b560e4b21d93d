// The data source settings, a row each carrying the whole setting: its kind, the key it is read
// under (attribute list and ODBC.INI) and the one it is written under, the field that shows it,
// what an existing data source gets when neither source has it and what a new one starts with,
// and a number's range and step. Row order is the order of loading and of saving, and the
// dialog's; loading, saving, the entry rules and the tests loop over the rows.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace settings {

enum class Kind { path, number };

// Where a new data source's path starts.
enum class Start { current_directory, working_path };

// What a number's spin box holds.
struct NumberRange
{
    int minimum;
    int maximum;
};

struct Setting
{
    Kind kind;
    const char *key_read;
    const char *key_written;
    // The object name of the dialog's field: a path's is its read key.
    const char *field_name;
    const char *existing_default;
    // A path's.
    Start new_path;
    // A number's: a new data source's number, the range and the step of its spin box.
    int new_number;
    NumberRange range;
    int step;
};

inline constexpr Setting path_setting(const char *key_read, const char *key_written, Start start)
{
    return {Kind::path, key_read, key_written, key_read, "", start, 0, {0, 0}, 0};
}

inline constexpr Setting number_setting(const char *key_read, const char *key_written,
                                        const char *field_name, NumberRange range, int step,
                                        int new_number, const char *existing_default)
{
    return {Kind::number, key_read,   key_written, field_name, existing_default,
            Start{},      new_number, range,       step};
}

// The paths come first, the schema and data paths leading, which the SQI target entry names. A
// number's row: its keys, its field, its range and step, a new data source's number, and an
// existing one's default.
inline constexpr std::array all_settings{
    path_setting("schema_path", "SCHEMA_PATH", Start::current_directory),
    path_setting("data_path", "DATA_PATH", Start::current_directory),
    path_setting("sort_path", "SORT_PATH", Start::working_path),
    path_setting("rs_path", "RS_PATH", Start::working_path),
    path_setting("blob_path", "BLOB_PATH", Start::working_path),
    number_setting("sort_mem_size", "SORT_MEM_SIZE", "sort_spin", {4, 64000}, 4, 4, "4"),
    number_setting("rs_mem_size", "RS_MEM_SIZE", "rs_spin", {512, 32000}, 128, 512, "512"),
};

inline constexpr std::size_t setting_count = all_settings.size();
inline constexpr std::size_t schema_path_row = 0;
inline constexpr std::size_t data_path_row = 1;
static_assert(all_settings[schema_path_row].kind == Kind::path &&
              all_settings[data_path_row].kind == Kind::path);

inline constexpr std::size_t path_count = [] {
    std::size_t count = 0;
    for (const Setting &setting : all_settings)
        count += setting.kind == Kind::path;
    return count;
}();

// The row of the setting whose field has that name; setting_count for none.
inline constexpr std::size_t row_of_field(std::string_view field_name)
{
    for (std::size_t row = 0; row < setting_count; ++row) {
        if (all_settings[row].field_name == field_name)
            return row;
    }
    return setting_count;
}

// One text a setting, in row order: a path as its bytes at the border, a number as its text.
using Texts = std::array<std::string, setting_count>;

// A path holds at most this many bytes at the border, the host's buffers being sized by it; the
// target string then takes at most 280.
inline constexpr int path_max_bytes = 128;

// Its presence marks an existing data source; its value names the ODBC.INI section.
inline constexpr char data_source_key[] = "DSN";

// The SQI target entry written after the settings: always exactly one target, number 1.
inline constexpr char sqi_target_key_format[] = "SQITARGET%d";
inline constexpr char sqi_driver_key_format[] = "SQIDRIVER%d";
inline constexpr char sqi_count_key[] = "SQICOUNT";
inline constexpr char sqi_driver_module[] = "zetodbc_sqi.dll";
inline constexpr int sqi_target_count = 1;

} // namespace settings
