// The odbc.ini files the benchmark reads and writes.
#pragma once

#include <QByteArray>
#include <QString>

// count data sources dsn0, dsn1, ..., each with the seven settings.
QByteArray profile_with_sections(int count);

// On disk before the next program runs, so that a writer's own flush does not pay for it.
void write_file(const QString &path, const QByteArray &text);
