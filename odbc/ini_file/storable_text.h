// What an odbc.ini section name, an entry's name and its value can be so that the installer reads
// them back exactly as written. Every writer refuses anything else before it writes.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace odbc_ini {

// The installer's own check of a data source name (SQLValidDSN of the installer that will
// read the file).
using NameCheck = std::function<bool(const char *name)>;

// Why a name cannot be a data source's section.
enum class NameFault {
    none,
    // The installer's check refuses it (too many bytes, or one of []{}(),;?*=!@\).
    installer_refuses,
    // A section the installers keep for themselves: the list of data sources, and iODBC's
    // driver-manager settings (Trace, TraceFile).
    reserved,
    line_break,
    // The installer trims it: " sales" would name the section "sales".
    blank_at_end,
};

NameFault data_source_name_fault(const QByteArray &name, const NameCheck &installer_accepts);

// The most bytes a name that the check accepts may have: SQLValidDSN counts bytes, not
// characters (unixODBC takes 32, iODBC 31).
int longest_accepted_name(const NameCheck &installer_accepts);

// Why name cannot be a data source's section as given (the installer refuses it, keeps it for
// itself, or would read another name back), or empty.
QString data_source_name_error(const QByteArray &name, const NameCheck &installer_accepts);

// Why value cannot be stored in an odbc.ini entry and read back unchanged, as a predicate ("holds a
// line break": it would end the entry; the installer trims blanks at either end), or empty.
QString value_error(const QByteArray &value);

// The longest line, line ending not counted, that unixODBC's reader gives back whole: it reads
// lines into 1,000 bytes and cuts the rest off. iODBC's reads any length.
inline constexpr qsizetype unixodbc_longest_line = 999;
inline constexpr qsizetype any_length = -1;

// Why "key=value", as the writers write an entry, cannot be read back as that entry: the key is
// empty, holds a line break, has a blank at an end, or begins a section ("[") or a comment ("#",
// ";"); the value cannot be stored (value_error); or the line is longer than longest_line
// (any_length: no limit). Empty when it can.
QString entry_error(const QByteArray &key, const QByteArray &value, qsizetype longest_line);

} // namespace odbc_ini
