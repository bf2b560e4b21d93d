// dsn-setup's command line.
#pragma once

#include "text_rules/attribute_string.h"

#include <QByteArray>
#include <QString>

#include <optional>

struct Options
{
    enum class Press { nothing, ok, cancel };

    std::optional<QByteArray> dsn;     // --dsn NAME
    text_rules::Attributes attributes; // KEY=VALUE, in the order given
    QString library;                   // empty: beside the program
    QString screenshot;                // empty: none
    Press press = Press::nothing;
    bool write = false;
    bool offscreen = false;
    bool config_name = false;
    bool help = false;
    bool version = false;

    // Whether dsn-setup acts on the dialog itself, and so builds the application object.
    bool scripted() const { return press != Press::nothing || !screenshot.isEmpty(); }
};

struct ParsedOptions
{
    Options options;
    QString error; // empty when the command line is good
};

// GNU conventions: "--name value" and "--name=value", "--" ends the options, each option at
// most once (flags may repeat), and an option that would do nothing in the chosen mode is an
// error rather than silently dropped.
ParsedOptions parse_options(int argc, char **argv);

QString usage();
