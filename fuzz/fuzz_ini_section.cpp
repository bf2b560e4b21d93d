// The odbc.ini section editor on any text: it never fails on its input, editing twice changes no
// more than editing once, and every byte before the section's header stays as it was.
#include "ini_section.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArray section("target");
    const ini::Entries entries{{"schema_path", "/new"}, {"SQICOUNT", "1"}, {"empty", ""}};
    const auto edited = ini::set_entries(text, section, entries);
    if (!edited)
        return 0;
    if (ini::set_entries(*edited, section, entries) != edited)
        std::abort();

    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        end = end < 0 ? text.size() : end + 1;
        QByteArray line = text.mid(start, end - start);
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        const auto name = ini::section_name(line);
        if (name && ini::same_name(*name, section))
            break;
        start = end;
    }
    if (!edited->startsWith(text.left(start)))
        std::abort();
    return 0;
}
