#include "ini_section.h"

#include <cctype>

namespace ini {

namespace {

bool is_blank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

QByteArray without_leading_blanks(const QByteArray &line)
{
    qsizetype start = 0;
    while (start < line.size() && is_blank(line[start]))
        ++start;
    return line.mid(start);
}

// One line of the text: what it says, and the line ending that follows it ("" for a last line
// that has none).
struct Line
{
    QByteArray text;
    QByteArray ending;
};

QList<Line> split_lines(const QByteArray &text)
{
    QList<Line> lines;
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

QByteArray join_lines(const QList<Line> &lines)
{
    QByteArray text;
    for (const Line &line : lines)
        text += line.text + line.ending;
    return text;
}

// Where the installer starts reading: at the first line with "[" in its first column (the end
// when there is none). Before it, the installer skips blank lines and comments; any other line
// there (an indented header too) makes it refuse the whole file, which gives nothing.
std::optional<qsizetype> first_header(const QList<Line> &lines)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].text.startsWith('['))
            return i;
        const QByteArray text = without_leading_blanks(lines[i].text);
        if (!text.isEmpty() && !text.startsWith('#') && !text.startsWith(';'))
            return std::nullopt;
    }
    return lines.size();
}

// The lines [first, end) of the first section called section, first being its header; nothing
// when there is none.
std::optional<QPair<qsizetype, qsizetype>> find_section(const QList<Line> &lines, qsizetype start,
                                                        const QByteArray &section)
{
    for (qsizetype header = start; header < lines.size(); ++header) {
        const auto name = section_name(lines[header].text);
        if (!name || !same_name(*name, section))
            continue;
        qsizetype end = header + 1;
        while (end < lines.size() && !section_name(lines[end].text))
            ++end;
        return QPair<qsizetype, qsizetype>{header, end};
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
    while (value_start < line.size() && is_blank(line[value_start]))
        ++value_start;
    return line.left(value_start) + value;
}

} // namespace

std::optional<QByteArray> section_name(const QByteArray &line)
{
    const QByteArray text = without_leading_blanks(line);
    if (!text.startsWith('['))
        return std::nullopt;
    const qsizetype close = text.indexOf(']');
    return (close < 0 ? text.mid(1) : text.mid(1, close - 1)).trimmed();
}

std::optional<QByteArray> entry_name(const QByteArray &line)
{
    const QByteArray text = without_leading_blanks(line);
    if (text.isEmpty() || text.startsWith('#') || text.startsWith(';') || text.startsWith('['))
        return std::nullopt;
    const qsizetype equals = text.indexOf('=');
    return (equals < 0 ? text : text.left(equals)).trimmed();
}

bool same_name(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        // ASCII only, as strcasecmp in the C locale.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

std::optional<QByteArray> set_entries(const QByteArray &text, const QByteArray &section,
                                      const Entries &entries)
{
    QList<Line> lines = split_lines(text);
    const auto start = first_header(lines);
    if (!start)
        return std::nullopt;
    const auto found = find_section(lines, *start, section);
    if (!found) {
        QByteArray added = text;
        if (!added.isEmpty() && !added.endsWith('\n'))
            added += '\n';
        if (!added.isEmpty() && !added.endsWith("\n\n"))
            added += '\n';
        added += '[' + section + "]\n";
        for (const auto &[name, value] : entries)
            added += name + '=' + value + '\n';
        return added;
    }

    const auto [header, end] = *found;
    // New entries go after the section's last entry, so that comments and blank lines that lead
    // into the next section stay with it.
    qsizetype last_entry = header;
    for (qsizetype i = header + 1; i < end; ++i) {
        if (entry_name(lines[i].text))
            last_entry = i;
    }
    const QByteArray ending = lines[header].ending.isEmpty() ? "\n" : lines[header].ending;
    QList<Line> added;
    for (const auto &[name, value] : entries) {
        bool replaced = false;
        for (qsizetype i = header + 1; i < end && !replaced; ++i) {
            const auto entry = entry_name(lines[i].text);
            if (entry && same_name(*entry, name)) {
                lines[i].text = with_value(lines[i].text, value);
                replaced = true;
            }
        }
        if (!replaced)
            added.append({name + '=' + value, ending});
    }
    if (!added.isEmpty()) {
        if (lines[last_entry].ending.isEmpty())
            lines[last_entry].ending = ending;
        for (qsizetype i = 0; i < added.size(); ++i)
            lines.insert(last_entry + 1 + i, added[i]);
    }
    return join_lines(lines);
}

} // namespace ini
