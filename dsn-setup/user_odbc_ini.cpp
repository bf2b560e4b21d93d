#include "user_odbc_ini.h"

#include <odbcinst.h>

#include <array>

// Exported by libodbcinst and declared in its odbcinstext.h, which drags in the installer's
// private structures; the one prototype is enough. The buffer must hold ODBC_FILENAME_MAX + 1
// bytes (FILENAME_MAX, 4096, on glibc). bVerify 0 (FALSE) only names the file, never creates it.
extern "C" BOOL _odbcinst_UserINI(char *pszFileName, BOOL bVerify);

QByteArray user_odbc_ini()
{
    std::array<char, 8192> name{};
    _odbcinst_UserINI(name.data(), 0);
    return QByteArray(name.data());
}
