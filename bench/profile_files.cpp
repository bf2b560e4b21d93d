/*
 * Builds odbc.ini text of a chosen size in memory and writes files through to the disk, ending the
 * benchmark when a write falls short.
 */
#include "profile_files.h"

#include <QFile>

#include <unistd.h>

QByteArray profile_with_sections(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += "[dsn" + n + "]\nschema_path = /srv/" + n + "/schema\ndata_path = /srv/" + n +
                "/data\nsort_path = /tmp/sort\nrs_path = /tmp/rs\nblob_path = /tmp/blob\n"
                "sort_mem_size = 64\nrs_mem_size = 1024\n";
    }
    return text;
}

void write_file(const QString &path, const QByteArray &text)
{
    QFile file(path);
    // The flush hands QFile's buffer to the kernel, which has to happen before fsync can put it on
    // disk.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.flush() ||
        ::fsync(file.handle()) != 0)
        qFatal("cannot write %s", qPrintable(path));
}
