// Which file a path names once its symbolic links are followed, following only the links that
// the kernel's fs.protected_symlinks would follow, whatever that setting is here.
#pragma once

#include <QByteArray>
#include <QString>

namespace odbc_ini {

// The file that path names once its symbolic links are followed (a link's target may not exist
// yet), as a path without links; path itself when it holds none. Replacing that file keeps the
// links. A link in a folder that others may write to (its group or everyone) is followed only
// when it is this user's own or the folder owner's; any other one is refused, with error saying
// so and *refused, if given, set; a path that cannot be looked at gives an error alone.
QByteArray resolve_links(const QByteArray &path, QString *error, bool *refused = nullptr);

} // namespace odbc_ini
