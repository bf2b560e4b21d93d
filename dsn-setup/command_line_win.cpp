/*
 * Splits the process's wide command line again, since argv has already lost the characters in
 * question, and tests each argument after the program's path against the ANSI code page. The first
 * that does not fit ends the search and becomes the message, with its position, its text and the
 * character; an empty result lets the run go on.
 */
#include "command_line.h"

#include "border_text/wide_text_win.h"

#include <windows.h>

#include <shellapi.h>

#include <memory>
#include <string>

QString command_line_error()
{
    int count = 0;
    // The pointers and their strings are one block, so a single LocalFree releases them on every
    // return.
    const std::unique_ptr<LPWSTR, decltype(&LocalFree)> arguments(
        CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
    if (!arguments)
        return {};
    // The program's own path aside: it is looked up in its wide form.
    for (int index = 1; index < count; ++index) {
        const std::wstring argument = arguments.get()[index];
        const std::string lacking = wide_text::first_character_outside_ansi(argument);
        if (lacking.empty())
            continue;
        const std::string shown =
            wide_text::ansi_shown(wide_text::to_utf8(argument).value_or(std::string()));
        return QStringLiteral("argument %1 (%2) holds %3, which the ANSI code page (%4) lacks: "
                              "dsn-setup.exe and the setup extension take names and values in "
                              "that code page, and would set up another than the one given; "
                              "nothing is read or written")
            .arg(index)
            .arg(QString::fromLocal8Bit(shown.c_str()), QString::fromLatin1(lacking.c_str()))
            .arg(GetACP());
    }
    return {};
}
