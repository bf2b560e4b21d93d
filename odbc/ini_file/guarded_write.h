// One change of an odbc.ini file, made so that no other data source in it is lost or changed:
// under the lock that every writer here takes, on the file as it is now, replacing it whole,
// and checked by reading it back through the installer that will read it.
#pragma once

#include "file_lock.h"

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

struct WriteResult
{
    enum class File {
        written,      // holds the change, read back as intended
        as_it_was,    // the change is not in it; nothing else changed either
        not_verified, // it changed, but does not read back as intended (see message)
    };
    File file = File::as_it_was;
    // Empty on full success; otherwise what went wrong and what the file holds now. A write
    // whose folder could not be flushed is written, with a message: it may not survive a
    // crash.
    QString message;
    bool succeeded() const { return file == File::written && message.isEmpty(); }
};

// Applies edit to file (symbolic links followed) and checks it with read_back. When the file
// does not read back as intended, the old file is put back only while the file is still
// exactly the one written. wait bounds the wait for the lock and says who is told about it.
WriteResult guarded_write(const QByteArray &file, const Edit &edit, const ReadBack &read_back,
                          const LockWait &wait = {});

} // namespace odbc_ini
