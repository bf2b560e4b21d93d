// The one place where text crosses between the extension's 8-bit border (attribute values,
// ODBC.INI, output pairs) and the toolkit's strings.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Null gives a null string. Windows: Latin-1. Elsewhere: UTF-8, and a text that is not valid
// UTF-8 is read as Latin-1 so that no byte turns into a replacement character.
QString from_border_text(const char *text);

// A null string gives a null array. Windows: Latin-1; elsewhere UTF-8.
QByteArray to_border_text(const QString &text);

} // namespace platform
