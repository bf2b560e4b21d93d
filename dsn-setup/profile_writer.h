// Stores the pairs of an accepted dialog in the data source's section of the user's odbc.ini,
// under the entries the extension reads back, and checks what odbc.ini can hold.
#pragma once

#include "odbc/ini_file/file_lock.h"
#include "text_rules/attribute_string.h"

#include <QByteArray>
#include <QString>

// Why name cannot be a data source's section as given to unixODBC's installer, or empty.
QString data_source_name_error(const QByteArray &name);

// Sets the pairs in data_source's section of file, under a lock that other dsn-setup processes
// respect (waiting for it as wait says), replacing the file as a whole, then reads them back
// through the installer. Empty on success; otherwise why, and what the file holds.
QString write_profile(const QByteArray &file, const QByteArray &data_source,
                      const text_rules::Attributes &pairs, const odbc_ini::LockWait &wait);
