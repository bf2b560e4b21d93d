// The driver's setup library through unixODBC's SQLConfigDataSource, as a program that manages
// data sources calls it: a quiet configure in a large odbc.ini against odbcinst adding a data
// source to the same file, and how often a request parses the file.
#pragma once

#include "report.h"

#include <QJsonObject>
#include <QString>

// folder: an empty folder for the files; samples: timed runs of each.
QJsonObject setup_library_rows(const Baseline &baseline, const QString &folder, int samples);
