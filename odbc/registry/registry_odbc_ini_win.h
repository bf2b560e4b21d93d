// The data sources in the Windows registry, under Software\ODBC\ODBC.INI of the user's or the
// machine's hive, where odbccp32.dll documents them: the one writer of the driver's setup DLL and
// of dsn-setup.exe. Names and values are UTF-8 here (wide_text_win.h) and go through the
// registry's wide functions, so that none is altered on its way. Each function that writes gives
// empty on success, else what failed, naming the key.
#pragma once

#include "text_rules/attribute_string.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <optional>
#include <string>

namespace registry_odbc_ini {

using text_rules::Attributes;

// ODBC.INI's key in the system's or the user's hive, as messages name it.
std::string odbc_ini_name(bool system);

// Later entries of a name take the place of earlier ones, as the registry keeps one value of a
// name (without regard to case).
Attributes last_of_each(const Attributes &entries);

// Driver= of the driver's ODBCINST.INI section, always the machine's; empty when it has none.
std::string driver_file(const std::string &driver);

// A data source added afresh: the old values of its key go, and [ODBC Data Sources] lists it
// under driver.
std::string replace_data_source(bool system, const std::string &name, const std::string &driver);

// Sets each entry as a value of the data source's key, made where missing; its other values stay.
std::string set_entries(bool system, const std::string &name, const Attributes &entries);

// Deletes the data source's key and its line in [ODBC Data Sources]; what is not there is no
// fault.
std::string remove_data_source(bool system, const std::string &name);

// One entry of the data source's key, whole; none when it is absent or no text.
std::optional<std::string> read_value(bool system, const std::string &name, const std::string &key);

// SQLGetPrivateProfileString's documented reading of the registry, in the installer's config
// mode, with the texts in UTF-8: ODBC.INI of the machine (system) or of the user, the user's
// first in mode BOTH, and ODBCINST.INI always the machine's. Wine's odbccp32.dll reads the
// user's keys in every mode and none of ODBCINST.INI, so a system data source could never be
// read back through it. A value cut to the buffer is cut between characters.
int WINAPI profile_string(LPCSTR section, LPCSTR entry, LPCSTR default_value, LPSTR buffer,
                          int size, LPCSTR file);

} // namespace registry_odbc_ini
