// One change of an odbc.ini file, made so that no other data source in it is lost or changed:
// under the lock that every writer here takes, on the file as it is now, replacing it whole,
// and checked by reading it back through the installer that will read it.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace odbc_ini {

// The file's new text made from its old one; nothing when the old text cannot be edited, with
// the reason in *why.
using Edit = std::function<std::optional<QByteArray>(const QByteArray &old_text, QString *why)>;

// Reads the change back through the installer once the new file is in place: empty when it
// reads back as intended, else what the installer read instead.
using ReadBack = std::function<QString()>;

// Applies edit to file (symbolic links followed) and checks it with read_back. Empty on
// success; otherwise a message that names the file and says what it holds now.
QString guarded_write(const QByteArray &file, const Edit &edit, const ReadBack &read_back);

} // namespace odbc_ini
