// Stores the pairs of an accepted dialog in the data source's section of the user's odbc.ini,
// under the keys the extension reads back.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

using Pairs = QList<QPair<QByteArray, QByteArray>>;

// Whether the installer would take name as a data source's section; else why not.
QString data_source_name_error(const QByteArray &name);

// The entry a pair is stored under: the seven settings in lower case, the SQI entries as they are.
QByteArray profile_key(const QByteArray &pair_key);

// Writes every pair; empty on success, else the installer's error message. Nothing is written
// when a value could not be stored as one odbc.ini line.
QString write_profile(const QByteArray &data_source, const Pairs &pairs);
