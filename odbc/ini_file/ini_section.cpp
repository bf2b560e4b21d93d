#include "ini_section.h"

#include "text_rules/ascii_text.h"

#include <QList>

namespace odbc_ini {

using odbc_installer::ProfileRules;

namespace {

// A name as names that same_name takes for the same share it.
std::string folded(const QByteArray &name)
{
    return text_rules::ascii_folded({name.constData(), std::size_t(name.size())});
}

// iODBC's blanks: an indented line is one that starts with one of these.
bool is_iodbc_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\f';
}

QByteArray without_leading_blanks(const QByteArray &line)
{
    qsizetype start = 0;
    while (start < line.size() && text_rules::is_blank(line[start]))
        ++start;
    return line.mid(start);
}

bool is_comment_or_blank(const QByteArray &line)
{
    const QByteArray text = without_leading_blanks(line);
    return text.isEmpty() || text.startsWith('#') || text.startsWith(';');
}

// One line of the text: what it says, and the line ending that follows it ("" for a last line
// that has none).
struct Line
{
    QByteArray text;
    QByteArray ending;
};

using Lines = QList<Line>;

Lines split_lines(const QByteArray &text)
{
    Lines lines;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype newline = text.indexOf('\n', start);
        if (newline < 0) {
            lines.append({text.mid(start), QByteArray()});
            break;
        }
        qsizetype end = newline;
        if (end > start && text[end - 1] == '\r')
            --end;
        lines.append({text.mid(start, end - start), text.mid(end, newline + 1 - end)});
        start = newline + 1;
    }
    return lines;
}

QByteArray join_lines(const Lines &lines)
{
    QByteArray text;
    for (const Line &line : lines)
        text += line.text + line.ending;
    return text;
}

// Where the installer starts reading. unixODBC starts at the first line with "[" in its first
// column (the end when there is none); before it, it skips blank lines and comments, and any
// other line there (an indented header too) makes it refuse the whole file, which gives
// nothing. iODBC reads every line, and ignores entries that come before any section.
std::optional<qsizetype> first_header(const Lines &lines, ProfileRules rules)
{
    if (rules == ProfileRules::iodbc)
        return 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].text.startsWith('['))
            return i;
        if (!is_comment_or_blank(lines[i].text))
            return std::nullopt;
    }
    return lines.size();
}

// The text's lines, and the line where the installer starts reading them (see first_header).
struct ReadableText
{
    Lines lines;
    qsizetype start;
};

// Nothing when the installer cannot read text at all.
std::optional<ReadableText> readable_text(const QByteArray &text, ProfileRules rules)
{
    Lines lines = split_lines(text);
    const auto start = first_header(lines, rules);
    if (!start)
        return std::nullopt;
    return ReadableText{std::move(lines), *start};
}

// The lines of one section: its header, the line after its last entry (or after the header
// when it has none) and the next section's header (or the end).
struct Section
{
    qsizetype header;
    qsizetype body_end;
    qsizetype end;
};

// The first section called section at or after the line from; nothing when there is none.
std::optional<Section> find_section(const Lines &lines, qsizetype from, const QByteArray &section,
                                    ProfileRules rules)
{
    for (qsizetype header = from; header < lines.size(); ++header) {
        const auto name = section_name(lines[header].text, rules);
        if (!name || !same_name(*name, section))
            continue;
        qsizetype end = header + 1;
        qsizetype body_end = header + 1;
        for (; end < lines.size() && !section_name(lines[end].text, rules); ++end) {
            // iODBC's continuation lines belong to the entry before them.
            if (!is_comment_or_blank(lines[end].text))
                body_end = end + 1;
        }
        return Section{header, body_end, end};
    }
    return std::nullopt;
}

// The line with its value replaced: everything up to the first "=" and the blanks after it stays.
QByteArray with_value(const QByteArray &line, const QByteArray &value)
{
    const qsizetype equals = line.indexOf('=');
    if (equals < 0)
        return line + '=' + value;
    qsizetype value_start = equals + 1;
    while (value_start < line.size() && text_rules::is_blank(line[value_start]))
        ++value_start;
    return line.left(value_start) + value;
}

// The line ending of new lines: the header's own, else a CRLF where the header, the text's last
// line, ends in a CR, else a newline.
QByteArray ending_of(const Lines &lines, qsizetype header)
{
    if (!lines[header].ending.isEmpty())
        return lines[header].ending;
    return lines[header].text.endsWith('\r') ? QByteArray("\r\n") : QByteArray("\n");
}

// An entry's line, without its line ending.
QByteArray line_of(const text_rules::Attribute &entry)
{
    return QByteArray::fromStdString(entry.key + '=' + entry.value);
}

// text with the section added at its end, after a blank line.
QByteArray with_section_added(const QByteArray &text, const QByteArray &section,
                              const text_rules::Attributes &entries)
{
    QByteArray added = text;
    if (!added.isEmpty() && !added.endsWith('\n'))
        added += '\n';
    if (!added.isEmpty() && !added.endsWith("\n\n"))
        added += '\n';
    added += '[' + section + "]\n";
    for (const text_rules::Attribute &entry : entries)
        added += line_of(entry) + '\n';
    return added;
}

// Inserts entries as new lines before the line at, ending each like the section's header;
// the line before them gets a line ending if it lacks one.
void insert_entries(Lines &lines, qsizetype at, qsizetype header,
                    const text_rules::Attributes &entries)
{
    if (entries.empty())
        return;
    const QByteArray ending = ending_of(lines, header);
    // A last line that ends in a CR gets the newline that makes it a CRLF.
    if (lines[at - 1].ending.isEmpty())
        lines[at - 1].ending = lines[at - 1].text.endsWith('\r') ? QByteArray("\n") : ending;
    for (std::size_t i = 0; i < entries.size(); ++i)
        lines.insert(at + qsizetype(i), {line_of(entries[i]), ending});
}

// text with its first section called section changed by edit(lines, section), or with the
// section and its entries added at the end when it has none.
template <typename Edit>
std::optional<QByteArray> edited_or_added(const QByteArray &text, const QByteArray &section,
                                          const text_rules::Attributes &entries, ProfileRules rules,
                                          Edit edit)
{
    auto readable = readable_text(text, rules);
    if (!readable)
        return std::nullopt;
    const auto found = find_section(readable->lines, readable->start, section, rules);
    if (!found)
        return with_section_added(text, section, entries);
    edit(readable->lines, *found);
    return join_lines(readable->lines);
}

} // namespace

std::optional<QByteArray> section_name(const QByteArray &line, ProfileRules rules)
{
    const bool iodbc = rules == ProfileRules::iodbc;
    qsizetype open = 0;
    while (open < line.size() &&
           (iodbc ? is_iodbc_blank(line[open]) : text_rules::is_blank(line[open])))
        ++open;
    if (open >= line.size() || line[open] != '[')
        return std::nullopt;
    const qsizetype close = line.indexOf(']', open);
    // unixODBC takes the rest of the line for a header without "]"; iODBC, no header, nor one
    // with an empty name.
    if (iodbc && close < 0)
        return std::nullopt;
    const QByteArray name =
        (close < 0 ? line.mid(open + 1) : line.mid(open + 1, close - open - 1)).trimmed();
    if (iodbc && name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<QByteArray> entry_name(const QByteArray &line, ProfileRules rules)
{
    if (rules == ProfileRules::iodbc) {
        const qsizetype equals = line.indexOf('=');
        if (line.isEmpty() || is_iodbc_blank(line[0]) || line.startsWith('#') ||
            line.startsWith(';') || line.startsWith('[') || equals < 0)
            return std::nullopt;
        return line.left(equals).trimmed();
    }
    const QByteArray text = without_leading_blanks(line);
    if (text.isEmpty() || text.startsWith('#') || text.startsWith(';') || text.startsWith('['))
        return std::nullopt;
    const qsizetype equals = text.indexOf('=');
    return (equals < 0 ? text : text.left(equals)).trimmed();
}

bool same_name(const QByteArray &a, const QByteArray &b)
{
    return text_rules::same_ignoring_case({a.constData(), std::size_t(a.size())},
                                          {b.constData(), std::size_t(b.size())});
}

void EntryValues::add(const QByteArray &name, const QByteArray &value)
{
    by_folded_name_.emplace(folded(name), value);
}

std::optional<QByteArray> EntryValues::value(const QByteArray &name) const
{
    const auto found = by_folded_name_.find(folded(name));
    if (found == by_folded_name_.end())
        return std::nullopt;
    return found->second;
}

std::optional<EntryValues> section_values(const QByteArray &text, const QByteArray &section,
                                          ProfileRules rules)
{
    const auto readable = readable_text(text, rules);
    if (!readable)
        return std::nullopt;
    const auto found = find_section(readable->lines, readable->start, section, rules);
    if (!found)
        return std::nullopt;
    EntryValues values;
    for (qsizetype i = found->header + 1; i < found->end; ++i) {
        const QByteArray &line = readable->lines[i].text;
        if (const auto name = entry_name(line, rules)) {
            const qsizetype equals = line.indexOf('=');
            values.add(*name, equals < 0 ? QByteArray() : line.mid(equals + 1).trimmed());
        }
    }
    return values;
}

std::optional<QByteArray> set_entries(const QByteArray &text, const QByteArray &section,
                                      const text_rules::Attributes &entries, ProfileRules rules)
{
    return edited_or_added(text, section, entries, rules, [&](Lines &lines, const Section &found) {
        // New entries go after the section's last entry, so that comments
        // and blank lines that lead into the next section stay with it. Each
        // name's first line, found once: a request may set thousands of
        // entries.
        std::unordered_map<std::string, qsizetype> first_line;
        for (qsizetype i = found.end - 1; i > found.header; --i) {
            if (const auto entry = entry_name(lines[i].text, rules))
                first_line[folded(*entry)] = i;
        }
        text_rules::Attributes added;
        for (const text_rules::Attribute &entry : entries) {
            const auto line = first_line.find(text_rules::ascii_folded(entry.key));
            if (line != first_line.end())
                lines[line->second].text =
                    with_value(lines[line->second].text, QByteArray::fromStdString(entry.value));
            else
                added.push_back(entry);
        }
        insert_entries(lines, found.body_end, found.header, added);
    });
}

std::optional<QByteArray> replace_section(const QByteArray &text, const QByteArray &section,
                                          const text_rules::Attributes &entries, ProfileRules rules)
{
    return edited_or_added(text, section, entries, rules, [&](Lines &lines, const Section &found) {
        lines.remove(found.header + 1, found.body_end - found.header - 1);
        insert_entries(lines, found.header + 1, found.header, entries);
    });
}

std::optional<QByteArray> remove_section(const QByteArray &text, const QByteArray &section,
                                         ProfileRules rules)
{
    auto readable = readable_text(text, rules);
    if (!readable)
        return std::nullopt;
    Lines &lines = readable->lines;
    const qsizetype start = readable->start;
    qsizetype from = start;
    while (const auto found = find_section(lines, from, section, rules)) {
        qsizetype first = found->header;
        qsizetype last = found->body_end;
        while (last < found->end && without_leading_blanks(lines[last].text).isEmpty())
            ++last;
        // At the end of the text, the blank lines that set the section apart go with it.
        if (last == lines.size()) {
            while (first > start && without_leading_blanks(lines[first - 1].text).isEmpty())
                --first;
        }
        lines.remove(first, last - first);
        from = first;
    }
    // unixODBC refuses a text whose first header is indented or follows another line: taking a
    // first section away must not leave such a text behind.
    if (!first_header(lines, rules))
        return std::nullopt;
    return join_lines(lines);
}

std::optional<QByteArray> remove_entry(const QByteArray &text, const QByteArray &section,
                                       const QByteArray &entry, ProfileRules rules)
{
    auto readable = readable_text(text, rules);
    if (!readable)
        return std::nullopt;
    Lines &lines = readable->lines;
    qsizetype from = readable->start;
    while (const auto found = find_section(lines, from, section, rules)) {
        qsizetype end = found->end;
        for (qsizetype i = found->header + 1; i < end;) {
            const auto name = entry_name(lines[i].text, rules);
            if (name && same_name(*name, entry)) {
                lines.removeAt(i);
                --end;
            } else {
                ++i;
            }
        }
        from = end;
    }
    return join_lines(lines);
}

QString unreadable_text_message()
{
    return QStringLiteral("the ODBC installer cannot read it, or could not after the change: a "
                          "line before its first section is neither blank nor a comment");
}

} // namespace odbc_ini
