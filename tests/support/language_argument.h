// The language a test program's run must show, given as its first argument by the language's
// code, before QTest's own options.
#pragma once

#include <QByteArray>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// Takes the code out of arguments and returns it, or fallback when the first argument is none.
// A two-letter first argument is a code; one that names no known language ends the program,
// so that a language without rows of its own never runs as another.
inline QByteArray take_language(std::vector<char *> &arguments,
                                const std::vector<QByteArray> &known, const QByteArray &fallback)
{
    if (arguments.size() < 2)
        return fallback;
    const char *given = arguments[1];
    if (std::strlen(given) != 2 || !std::islower(static_cast<unsigned char>(given[0])) ||
        !std::islower(static_cast<unsigned char>(given[1])))
        return fallback;
    for (const QByteArray &code : known) {
        if (code == given) {
            arguments.erase(arguments.begin() + 1);
            return code;
        }
    }
    std::fprintf(stderr, "%s: no rows for the language %s\n", arguments[0], given);
    std::exit(2);
}
