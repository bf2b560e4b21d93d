#include "odbc_ini_files.h"

namespace odbc_installer {

// odbccp32.dll keeps ODBC.INI in the registry: there is no file to check.
std::vector<std::string> odbc_ini_files(ProfileRules)
{
    return {};
}

std::string odbc_ini_files_fault(ProfileRules)
{
    return {};
}

bool odbc_ini_files_worth_reading(ProfileRules)
{
    return true;
}

} // namespace odbc_installer
