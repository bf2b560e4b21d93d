// What an odbc.ini section name and an entry's value can be so that the installer reads them
// back exactly as written. Both writers refuse anything else before they write.
#pragma once

#include <QByteArray>
#include <QString>

namespace odbc_ini {

// The installer's own check of a data source name (SQLValidDSN of the installer that will
// read the file).
using NameCheck = bool (*)(const char *name);

// Why name cannot be a data source's section as given (the installer refuses it, or would read
// another name back), or empty.
QString data_source_name_error(const QByteArray &name, NameCheck installer_accepts);

// Why value cannot be stored in an odbc.ini entry and read back unchanged, as a predicate ("holds a
// line break": it would end the entry; the installer trims blanks at either end), or empty.
QString value_error(const QByteArray &value);

} // namespace odbc_ini
