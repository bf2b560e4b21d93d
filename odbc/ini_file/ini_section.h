// Edits one section of an odbc.ini text and keeps every other byte of it, or reads one. A section
// and its entries are found the way the installer that will read the file finds them. Both: "#"
// and ";" lines are comments (leading blanks skipped), a section's name is the text after "[" up
// to "]" with blanks trimmed, an entry's name the text before its first "=" with blanks trimmed,
// names compared without regard to ASCII case, and the first section and the first entry of a
// name count.
//
// unixODBC: leading blanks are skipped on every line, a header needs no "]", a line without "=" is
// an entry, and reading starts at the first line with "[" in its first column.
// iODBC: an indented line other than a header continues the entry before it and is no entry, a
// header needs its "]", a line without "=" is nothing, and every line is read.
#pragma once

#include "odbc/installer/installer_libraries.h"
#include "text_rules/attribute_string.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>
#include <unordered_map>

// Each function reads or edits text for the installer named by rules, whose reader will read it:
// iODBC's rules for iodbc, unixODBC's for any other.
namespace odbc_ini {

// The section a line opens, or nothing when it opens none. line has no line ending.
std::optional<QByteArray>
section_name(const QByteArray &line,
             odbc_installer::ProfileRules rules = odbc_installer::ProfileRules::unixodbc);

// The entry a line of a section holds, or nothing for a blank line, a comment or a section line.
std::optional<QByteArray>
entry_name(const QByteArray &line,
           odbc_installer::ProfileRules rules = odbc_installer::ProfileRules::unixodbc);

// Whether two section or entry names are the same to the installer.
bool same_name(const QByteArray &a, const QByteArray &b);

// A section's values found by entry name as the installer finds them: without regard to ASCII
// case, the first entry of a name counting.
class EntryValues
{
public:
    // Kept only where no entry of the name came before.
    void add(const QByteArray &name, const QByteArray &value);
    std::optional<QByteArray> value(const QByteArray &name) const;
    bool empty() const { return by_folded_name_.empty(); }

private:
    // By the form that names same_name takes for the same share.
    std::unordered_map<std::string, QByteArray> by_folded_name_;
};

// What the installer reads in the first section called section: each entry's value with the
// blanks around it trimmed (a unixODBC entry without "=" has an empty one; unixODBC's cut of
// lines past its longest aside). Nothing when the text has no such section or the installer
// cannot read it.
std::optional<EntryValues> section_values(const QByteArray &text, const QByteArray &section,
                                          odbc_installer::ProfileRules rules);

// text with the entries set in its first section called section: an entry that the section holds
// gets the new value in its own line (its name, "=" and the blanks around it stay as they were),
// an entry it lacks is added after the section's last entry. The section is added at the end when
// the text has none. Every other line stays byte for byte. The names and values must be ones
// the installer reads back as given (no line break, no blank at either end). Nothing when
// unixODBC cannot read text at all (a line before the first section that is neither blank nor
// a comment, an indented header too): no edit of it could be read back.
std::optional<QByteArray>
set_entries(const QByteArray &text, const QByteArray &section,
            const text_rules::Attributes &entries,
            odbc_installer::ProfileRules rules = odbc_installer::ProfileRules::unixodbc);

// text with its first section called section written afresh: the header line stays, the lines
// from it to the section's last entry give way to entries. Comments and blank lines after the
// last entry stay, as they lead into the next section. Added at the end like set_entries when
// there is none. Nothing when the installer cannot read text.
std::optional<QByteArray> replace_section(const QByteArray &text, const QByteArray &section,
                                          const text_rules::Attributes &entries,
                                          odbc_installer::ProfileRules rules);

// text without any section called section (each from its header to its last entry, and the blank
// lines after it). Removing only the first would bring a second one to light. Nothing, too,
// where unixODBC could not read what is left (an indented header would come first).
std::optional<QByteArray> remove_section(const QByteArray &text, const QByteArray &section,
                                         odbc_installer::ProfileRules rules);

// Why an edit above gave nothing, as every writer says it.
QString unreadable_text_message();

// text without any line of the entry called entry in any section called section.
std::optional<QByteArray> remove_entry(const QByteArray &text, const QByteArray &section,
                                       const QByteArray &entry, odbc_installer::ProfileRules rules);

} // namespace odbc_ini
