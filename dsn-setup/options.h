// dsn-setup's command line.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

struct Options
{
    enum class Press { nothing, ok, cancel };

    QList<QPair<QByteArray, QByteArray>> attributes; // in the order given, --dsn first
    QString library;                                 // empty: beside the program
    QString screenshot;                              // empty: none
    Press press = Press::nothing;
    bool write = false;
    bool offscreen = false;
    bool config_name = false;
    bool help = false;
    bool version = false;

    // The data source's name, from --dsn or a DSN= attribute.
    std::optional<QByteArray> dsn() const;
    // Whether dsn-setup acts on the dialog itself, and so builds the application object.
    bool scripted() const { return press != Press::nothing || !screenshot.isEmpty(); }
};

struct ParsedOptions
{
    Options options;
    QString error; // empty when the command line is good
};

ParsedOptions parse_options(int argc, char **argv);

QString usage();
