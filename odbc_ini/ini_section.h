// Edits one section of an odbc.ini text and keeps every other byte of it. A section and its
// entries are found the way unixODBC's installer finds them when it reads the file: leading
// blanks skipped, "#" and ";" lines are comments, a section's name is the text between "[" and
// the next "]" with blanks trimmed, an entry's name the text before its first "=" with blanks
// trimmed, names compared without regard to ASCII case, and the first section and the first
// entry of a name count. Reading starts at the first line with "[" in its first column.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

#include <optional>

namespace ini {

using Entries = QList<QPair<QByteArray, QByteArray>>; // name, value

// The section a line opens, or nothing when it opens none. line has no line ending.
std::optional<QByteArray> section_name(const QByteArray &line);

// The entry a line of a section holds, or nothing for a blank line, a comment or a section line.
std::optional<QByteArray> entry_name(const QByteArray &line);

// Whether two section or entry names are the same to the installer.
bool same_name(const QByteArray &a, const QByteArray &b);

// text with the entries set in its first section called section: an entry that the section holds
// gets the new value in its own line (its name, "=" and the blanks around it stay as they were),
// an entry it lacks is added after the section's last entry. The section is added at the end when
// the text has none. Every other line stays byte for byte. The names and values must be ones
// the installer reads back as given (no line break, no blank at either end). Nothing when the
// installer cannot read text at all (a line before the first section that is neither blank nor
// a comment, an indented header too): no edit of it could be read back.
std::optional<QByteArray> set_entries(const QByteArray &text, const QByteArray &section,
                                      const Entries &entries);

} // namespace ini
