// The odbc.ini section editor on any text, for either installer's reader: it never fails on its
// input, editing twice changes no more than editing once, a removed section stays removed, and
// every byte before the section's header stays as it was.
#include "odbc/ini_file/ini_section.h"

#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// The text's lines before the first header of section, as the editor must keep them.
QByteArray before_section(const QByteArray &text, const QByteArray &section,
                          odbc_installer::ProfileRules dialect)
{
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        end = end < 0 ? text.size() : end + 1;
        QByteArray line = text.mid(start, end - start);
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        const auto name = odbc_ini::section_name(line, dialect);
        if (name && odbc_ini::same_name(*name, section))
            break;
        start = end;
    }
    return text.left(start);
}

void check(const QByteArray &text, odbc_installer::ProfileRules dialect)
{
    const QByteArray section("target");
    const text_rules::Attributes entries{{"schema_path", "/new"}, {"SQICOUNT", "1"}, {"empty", ""}};
    const QByteArray kept = before_section(text, section, dialect);

    if (const auto edited = odbc_ini::set_entries(text, section, entries, dialect)) {
        require(odbc_ini::set_entries(*edited, section, entries, dialect) == edited);
        require(edited->startsWith(kept));
    }
    if (const auto replaced = odbc_ini::replace_section(text, section, entries, dialect)) {
        require(odbc_ini::replace_section(*replaced, section, entries, dialect) == replaced);
        require(replaced->startsWith(kept));
    }
    if (const auto removed = odbc_ini::remove_section(text, section, dialect)) {
        require(odbc_ini::remove_section(*removed, section, dialect) == removed);
        // Nothing of that name is left: adding it again appends it.
        const auto added = odbc_ini::set_entries(*removed, section, entries, dialect);
        require(added && added->startsWith(*removed));
    }
    if (const auto removed = odbc_ini::remove_entry(text, section, "schema_path", dialect))
        require(odbc_ini::remove_entry(*removed, section, "schema_path", dialect) == removed);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    check(text, odbc_installer::ProfileRules::unixodbc);
    check(text, odbc_installer::ProfileRules::iodbc);
    return 0;
}
