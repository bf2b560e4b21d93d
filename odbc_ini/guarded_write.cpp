#include "guarded_write.h"

#include "file_lock.h"
#include "file_replace.h"

namespace odbc_ini {

QString guarded_write(const QByteArray &file, const Edit &edit, const ReadBack &read_back)
{
    const QString shown = QString::fromLocal8Bit(file);
    auto unchanged = [&](const QString &why) {
        return QStringLiteral("cannot store the settings in %1, which stays as it was: %2")
            .arg(shown, why);
    };
    QString error;
    const QByteArray target = resolve_links(file, &error);
    if (!error.isEmpty())
        return unchanged(error);
    // Held across reading, editing and replacing, so that two writers never build on the same
    // old file and one of them loses the other's section.
    const FileLock lock = FileLock::acquire(target, FileLock::Kind::exclusive, &error);
    if (!lock.held())
        return unchanged(error);
    const FileContent old = read_file_content(target, &error);
    if (!error.isEmpty())
        return unchanged(error);

    const std::optional<QByteArray> edited = edit(old.bytes, &error);
    if (!edited)
        return unchanged(error);
    if (!old.exists || *edited != old.bytes) {
        error = replace_file(target, *edited);
        if (!error.isEmpty())
            return unchanged(error);
    }
    const QString mismatch = read_back();
    if (mismatch.isEmpty())
        return {};
    error = old.exists ? replace_file(target, old.bytes) : remove_file(target);
    if (!error.isEmpty())
        return QStringLiteral("the settings written to %1 do not read back as written (%2), and "
                              "the old file could not be put back: %3")
            .arg(shown, mismatch, error);
    return unchanged(mismatch);
}

} // namespace odbc_ini
