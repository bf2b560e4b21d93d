// Whole-file reads and writes for test fixtures.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Writes content to path, or ends the test process when it cannot.
inline void write_file(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The file's content; empty when it cannot be read.
inline QByteArray read_file(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
