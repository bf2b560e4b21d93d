// Where dsn-setup keeps the data sources it writes: the user's odbc.ini, or on Windows the
// user's key of ODBC.INI in the registry (HKEY_CURRENT_USER\Software\ODBC\ODBC.INI), where
// the driver's setup DLL writes them too.
#pragma once

#include "text_rules/attribute_string.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

// Where the messages of a write that waits (for a lock another program holds) go.
using Notice = std::function<void(const QString &)>;

// Why name cannot be a data source's section as given to the installer, or empty.
QString data_source_name_error(const QByteArray &name);

// Keeps other writers of the store away while the extension reads a data source's settings,
// until released; holds nothing where the store needs no such guard.
class SettingsReading
{
public:
    virtual ~SettingsReading() = default;
    virtual void release() {}
};

// The guard for reading data_source's settings; null with *gave_up_error set when another
// program held the store too long.
std::unique_ptr<SettingsReading> hold_for_reading(const QByteArray &data_source,
                                                  const Notice &notice, QString *gave_up_error);

// Stores the pairs of an accepted dialog in data_source's section, under the entries the
// extension reads back. Empty on success; otherwise why, and what the store holds.
QString store_pairs(const QByteArray &data_source, const text_rules::Attributes &pairs,
                    const Notice &notice);
