// Stores the pairs of an accepted dialog in the data source's section of the user's odbc.ini,
// under the entries the extension reads back, and checks what odbc.ini can hold.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

using Pairs = QList<QPair<QByteArray, QByteArray>>;

// Why name cannot be a data source's section as given (the installer refuses it, or would read
// another name back), or empty.
QString data_source_name_error(const QByteArray &name);

// Why value cannot be stored in an odbc.ini entry and read back unchanged, as a predicate ("holds a
// line break": it would end the entry; the installer trims blanks at either end), or empty.
QString value_error(const QByteArray &value);

// Sets the pairs in data_source's section of file, under a lock that other dsn-setup processes
// respect, replacing the file as a whole, then reads them back through the installer. Empty on
// success; otherwise why, and file is as it was.
QString write_profile(const QByteArray &file, const QByteArray &data_source, const Pairs &pairs);
