// Reading a file whole, and replacing it so that it holds either all of its old content or all
// of its new content, whatever happens to the program or the machine meanwhile.
#pragma once

#include <QByteArray>
#include <QString>

struct FileContent
{
    bool exists = false;
    QByteArray bytes;
};

// The file that path names once symbolic links are followed (a link's target may not exist
// yet); path itself when it is no link. Replacing that file keeps the links.
QByteArray resolve_links(const QByteArray &path, QString *error);

// The file's content; exists is false when there is no file. error tells why the file cannot
// be read (it is a folder, say).
FileContent read_file_content(const QByteArray &path, QString *error);

// Writes content to a new file in path's folder, flushes it to disk, gives it the mode and owner
// of the file it replaces and renames it over path. Empty on success; on failure path is as it
// was. A file with more than one hard link is not replaced: the other names would keep the old
// content.
QString replace_file(const QByteArray &path, const QByteArray &content);

// Removes path; empty on success.
QString remove_file(const QByteArray &path);
