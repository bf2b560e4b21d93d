/*
 * Decides whether a section name, an entry name or a value would come back from odbc.ini as
 * written, and words the refusal. For a data source's name, data_source_name_fault picks one fault
 * and data_source_name_error turns it into a message; entry_error checks a whole entry. Line
 * breaks and blanks at an end are judged by the same helpers for names and values alike. An empty
 * QString means that no fault was found.
 */
#include "storable_text.h"

#include "ini_section.h"
#include "text_rules/ascii_text.h"

#include <array>

namespace odbc_ini {

namespace {

bool has_line_break(const QByteArray &text)
{
    return text.contains('\n') || text.contains('\r');
}

bool blank_at_end(const QByteArray &text)
{
    return !text.isEmpty() &&
           (text_rules::is_blank(text.front()) || text_rules::is_blank(text.back()));
}

QString text_error(const QByteArray &text)
{
    if (has_line_break(text))
        return QStringLiteral("holds a line break");
    if (blank_at_end(text))
        return QStringLiteral("begins or ends with a blank, which odbc.ini drops");
    return {};
}

// Both installers' readers compare section names without regard to ASCII case.
constexpr std::array<const char *, 2> reserved_sections{"ODBC Data Sources", "ODBC"};

bool reserved(const QByteArray &name)
{
    for (const char *section : reserved_sections) {
        if (same_name(name, section))
            return true;
    }
    return false;
}

} // namespace

// The first fault found wins, and the installer's check comes first: a name it refuses is reported
// as refused even if it also holds a line break.
NameFault data_source_name_fault(const QByteArray &name, const NameCheck &installer_accepts)
{
    if (!installer_accepts(name.constData()))
        return NameFault::installer_refuses;
    if (has_line_break(name))
        return NameFault::line_break;
    if (blank_at_end(name))
        return NameFault::blank_at_end;
    if (reserved(name))
        return NameFault::reserved;
    return NameFault::none;
}

// Tries names of 1, 2, 3 and more letters until one is refused: a check that takes up to 32 bytes
// refuses the one of 33, and 32 is returned. A check that refuses even one letter gives 0, and one
// that refuses none stops at probe_limit.
int longest_accepted_name(const NameCheck &installer_accepts)
{
    // Far beyond what either installer takes (SQL_MAX_DSN_LENGTH is 32).
    constexpr int probe_limit = 256;
    int longest = 0;
    while (longest < probe_limit && installer_accepts(QByteArray(longest + 1, 'a').constData()))
        ++longest;
    return longest;
}

QString data_source_name_error(const QByteArray &name, const NameCheck &installer_accepts)
{
    const QString shown = QString::fromLocal8Bit(name);
    switch (data_source_name_fault(name, installer_accepts)) {
    case NameFault::none:
        return {};
    case NameFault::installer_refuses:
        return QStringLiteral("not a data source name the ODBC installer accepts: \"%1\" (at most "
                              "%2 bytes, none of []{}(),;?*=!@\\)")
            .arg(shown)
            .arg(longest_accepted_name(installer_accepts));
    case NameFault::reserved:
        return QStringLiteral("not a data source name: \"%1\" is a section the ODBC installers "
                              "keep for themselves")
            .arg(shown);
    // Both are faults that text_error finds, so it supplies the reason below.
    case NameFault::line_break:
    case NameFault::blank_at_end:
        break;
    }
    // Both texts go in with one arg call, so a "%2" inside the name is shown as it is and not
    // filled in.
    return QStringLiteral("not a data source name odbc.ini can hold: \"%1\": it %2")
        .arg(shown, text_error(name));
}

QString value_error(const QByteArray &value)
{
    return text_error(value);
}

QString entry_error(const QByteArray &key, const QByteArray &value, qsizetype longest_line)
{
    const QString shown = QString::fromLocal8Bit(key.left(40));
    if (key.isEmpty())
        return QStringLiteral("an entry has no name");
    QString error = text_error(key);
    // The key is not empty here, so front() is valid.
    if (error.isEmpty() && (key.front() == '[' || key.front() == '#' || key.front() == ';'))
        error = QStringLiteral("begins with \"%1\", which makes the line a section or a comment")
                    .arg(QLatin1Char(key.front()));
    if (!error.isEmpty())
        return QStringLiteral("the entry name \"%1\" %2").arg(shown, error);
    error = text_error(value);
    if (!error.isEmpty())
        return QStringLiteral("the value of %1 %2").arg(shown, error);
    // The 1 is for the "=": with a longest_line of 999, a key of 4 bytes leaves 994 for the value.
    const qsizetype line = key.size() + 1 + value.size();
    if (longest_line != any_length && line > longest_line)
        return QStringLiteral("the line of %1 would take %2 bytes, and the installer reads at "
                              "most %3 of a line")
            .arg(shown)
            .arg(line)
            .arg(longest_line);
    return {};
}

} // namespace odbc_ini
