// The seven data source settings: the key each is read under (attribute list and ODBC.INI), the
// key it is written under, and what an existing data source gets when neither source has it.
// Row order is the order of loading and of saving, and the dialog's; a path's read key also
// names the field that shows it.
#pragma once

#include <array>

namespace settings {

struct Setting
{
    const char *key_read;
    const char *key_written;
    const char *existing_default;
};

// Rows 1 to 5 are the paths: schema path, data path, sort, result-set and memo working paths;
// rows 6 and 7 the two numbers.
inline constexpr std::size_t path_count = 5;
inline constexpr std::size_t sort_mem_row = path_count;
inline constexpr std::size_t rs_mem_row = path_count + 1;
inline constexpr std::size_t setting_count = path_count + 2;

inline constexpr std::array<Setting, setting_count> all_settings{{
    {"schema_path", "SCHEMA_PATH", ""},
    {"data_path", "DATA_PATH", ""},
    {"sort_path", "SORT_PATH", ""},
    {"rs_path", "RS_PATH", ""},
    {"blob_path", "BLOB_PATH", ""},
    {"sort_mem_size", "SORT_MEM_SIZE", "4"},
    {"rs_mem_size", "RS_MEM_SIZE", "512"},
}};

inline constexpr const Setting &sort_mem_setting = all_settings[sort_mem_row];
inline constexpr const Setting &rs_mem_setting = all_settings[rs_mem_row];

// A path holds at most this many bytes at the border, the host's buffers being sized by it; the
// target string then takes at most 280.
inline constexpr int path_max_bytes = 128;

// What the dialog's spin boxes of rows 6 and 7 hold.
struct NumberRange
{
    int minimum;
    int maximum;
};
inline constexpr NumberRange sort_mem_range{4, 64000};
inline constexpr NumberRange rs_mem_range{512, 32000};

// Its presence marks an existing data source; its value names the ODBC.INI section.
inline constexpr char data_source_key[] = "DSN";

// New data source: the first two paths take the current directory, the working paths the
// platform's default working path, the numbers these.
inline constexpr int new_sort_mem = 4;
inline constexpr int new_rs_mem = 512;

// The SQI target entry written after the settings: always exactly one target, number 1.
inline constexpr char sqi_target_key_format[] = "SQITARGET%d";
inline constexpr char sqi_driver_key_format[] = "SQIDRIVER%d";
inline constexpr char sqi_count_key[] = "SQICOUNT";
inline constexpr char sqi_driver_module[] = "zetodbc_sqi.dll";
inline constexpr int sqi_target_count = 1;

} // namespace settings
