// Which odbc.ini a user data source lives in.
#pragma once

#include <QByteArray>

// The file unixODBC's installer reads and writes user data sources in: $ODBCINI, else
// .odbc.ini in the user's home folder, as the installer itself decides it.
QByteArray user_odbc_ini();
