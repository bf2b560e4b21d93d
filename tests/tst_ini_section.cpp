// The odbc.ini section editor: what it changes, what it keeps byte for byte, and that the
// installer it edits for (unixODBC's, linked; iODBC's, loaded beside it) reads the edited text as
// the editor meant it.
#include "odbc/ini_file/ini_section.h"
#include "support/files.h"

#include <odbcinst.h>

#include <dlfcn.h>

#include <QTemporaryDir>
#include <QTest>

#include <array>

Q_DECLARE_METATYPE(text_rules::Attributes)
Q_DECLARE_METATYPE(odbc_installer::ProfileRules)

namespace {

// What one installer reads from the odbc.ini at $ODBCINI, in the user's mode.
struct Reader
{
    decltype(&::SQLSetConfigMode) set_config_mode = nullptr;
    decltype(&::SQLGetPrivateProfileString) get_profile_string = nullptr;

    // The entry's value, or a null array when the installer has none.
    QByteArray entry(const QByteArray &section, const QByteArray &name) const
    {
        // A default of its own for every read, unlike set_entries' too: unixODBC caches answers
        // by it.
        static int serial = 0;
        const QByteArray absent = "unread " + QByteArray::number(++serial);
        std::array<char, 4096> read{};
        set_config_mode(ODBC_USER_DSN);
        get_profile_string(section.constData(), name.constData(), absent.constData(), read.data(),
                           int(read.size()), "ODBC.INI");
        return read.data() == absent ? QByteArray() : QByteArray(read.data());
    }
    // The names of the section's entries, as the installer lists them ('|' after each).
    QByteArray names(const QByteArray &section) const
    {
        std::array<char, 4096> read{};
        set_config_mode(ODBC_USER_DSN);
        const int length = get_profile_string(section.constData(), nullptr, "", read.data(),
                                              int(read.size()), "ODBC.INI");
        QByteArray list(read.data(), qMax(length, 0));
        return list.replace('\0', '|');
    }
};

Reader unixodbc_reader()
{
    return {SQLSetConfigMode, SQLGetPrivateProfileString};
}

// iODBC's installer beside unixODBC's, called through the addresses of its own functions, which
// call its internals directly, not through exported names. (No RTLD_DEEPBIND: the sanitizers
// refuse it.)
Reader iodbc_reader()
{
    void *library = dlopen("libiodbcinst.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return {};
    return {reinterpret_cast<decltype(&::SQLSetConfigMode)>(dlsym(library, "SQLSetConfigMode")),
            reinterpret_cast<decltype(&::SQLGetPrivateProfileString)>(
                dlsym(library, "SQLGetPrivateProfileString"))};
}

} // namespace

class IniSection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void set_entries_data();
    void set_entries();
    void names_data();
    void names();
    void edits_data();
    void edits();
    void section_values_data();
    void section_values();

private:
    QTemporaryDir work;
};

void IniSection::initTestCase()
{
    QVERIFY(work.isValid());
    qputenv("ODBCINI", QFile::encodeName(work.filePath("odbc.ini")));
    qputenv("ODBCSYSINI", QFile::encodeName(work.path()));
    qputenv("SYSODBCINI", QFile::encodeName(work.filePath("system-odbc.ini")));
}

void IniSection::set_entries_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<text_rules::Attributes>("entries");
    QTest::addColumn<QByteArray>("expected");

    const text_rules::Attributes k{{"k", "v"}};
    const text_rules::Attributes kn{{"k", "v"}, {"n", "w"}};
    // clang-format off
    QTest::newRow("empty file") << QByteArray("") << QByteArray("s") << kn << QByteArray("[s]\nk=v\nn=w\n");
    QTest::newRow("added after a last line without its line break") << QByteArray("[a]\nx=1") << QByteArray("s") << k << QByteArray("[a]\nx=1\n\n[s]\nk=v\n");
    QTest::newRow("added after a blank last line") << QByteArray("[a]\nx=1\n\n") << QByteArray("s") << k << QByteArray("[a]\nx=1\n\n[s]\nk=v\n");
    QTest::newRow("a longer name is another section") << QByteArray("[sales2]\nk=1\n") << QByteArray("sales") << k << QByteArray("[sales2]\nk=1\n\n[sales]\nk=v\n");
    QTest::newRow("the line keeps its blanks around =") << QByteArray("[s]\nk = old\n") << QByteArray("s") << k << QByteArray("[s]\nk = v\n");
    QTest::newRow("names in another case") << QByteArray("[S]\nK=old\n") << QByteArray("s") << k << QByteArray("[S]\nK=v\n");
    QTest::newRow("indented, blank-padded header and entry") << QByteArray("[a]\n  [ s ]  \n\tk\t=\told \n") << QByteArray("s") << k << QByteArray("[a]\n  [ s ]  \n\tk\t=\tv\n");
    QTest::newRow("comments and blank lines before the first section") << QByteArray("  # c\n\t\n;c\n[s]\n") << QByteArray("s") << k << QByteArray("  # c\n\t\n;c\n[s]\nk=v\n");
    QTest::newRow("an indented first header: the installer reads nothing") << QByteArray("  [s]\nk=1\n") << QByteArray("s") << k << QByteArray();
    QTest::newRow("text after the header's bracket") << QByteArray("[s] ; note\nk=old\n") << QByteArray("s") << k << QByteArray("[s] ; note\nk=v\n");
    QTest::newRow("new entries after the last entry, before what leads into the next section")
        << QByteArray("# top\n[s]\n; c\nk=old\n\n# next\n[t]\nk=1\n") << QByteArray("s") << kn
        << QByteArray("# top\n[s]\n; c\nk=v\nn=w\n\n# next\n[t]\nk=1\n");
    QTest::newRow("a commented-out entry is no entry") << QByteArray("[s]\n;k=old\n#k=old\n") << QByteArray("s") << k << QByteArray("[s]\nk=v\n;k=old\n#k=old\n");
    QTest::newRow("the first of two sections") << QByteArray("[s]\nk=1\n[s]\nk=2\n") << QByteArray("s") << k << QByteArray("[s]\nk=v\n[s]\nk=2\n");
    QTest::newRow("the first of two entries") << QByteArray("[s]\nk=1\nk=2\n") << QByteArray("s") << k << QByteArray("[s]\nk=v\nk=2\n");
    QTest::newRow("CRLF lines") << QByteArray("[s]\r\nk=old\r\n[t]\r\n") << QByteArray("s") << kn << QByteArray("[s]\r\nk=v\r\nn=w\r\n[t]\r\n");
    QTest::newRow("an entry without =") << QByteArray("[s]\nk\n") << QByteArray("s") << k << QByteArray("[s]\nk=v\n");
    QTest::newRow("an empty value") << QByteArray("[s]\nk=\n") << QByteArray("s") << k << QByteArray("[s]\nk=v\n");
    QTest::newRow("an empty value written") << QByteArray("[s]\nk = old\n") << QByteArray("s") << text_rules::Attributes{{"k", ""}} << QByteArray("[s]\nk = \n");
    QTest::newRow("a header that ends the file") << QByteArray("[a]\n[s]") << QByteArray("s") << k << QByteArray("[a]\n[s]\nk=v\n");
    QTest::newRow("a last entry without its line break") << QByteArray("[s]\nx=1") << QByteArray("s") << k << QByteArray("[s]\nx=1\nk=v\n");
    QTest::newRow("values with = ; # and 8-bit bytes") << QByteArray("[s]\n") << QByteArray("s") << text_rules::Attributes{{"k", "a=b;c#d \xe9"}} << QByteArray("[s]\nk=a=b;c#d \xe9\n");
    QTest::newRow("an entry before the first section: the installer reads nothing") << QByteArray("k=1\n[s]\n") << QByteArray("s") << k << QByteArray();
    // clang-format on
}

void IniSection::set_entries()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, section);
    QFETCH(text_rules::Attributes, entries);
    QFETCH(QByteArray, expected);

    const auto edited = odbc_ini::set_entries(text, section, entries);
    QCOMPARE(edited.has_value(), !expected.isNull());
    if (!edited) {
        // The installer indeed reads nothing from such a file.
        write_file(work.filePath("odbc.ini"), text);
        std::array<char, 64> read{};
        SQLSetConfigMode(ODBC_USER_DSN);
        QCOMPARE(SQLGetPrivateProfileString("s", "k", "absent", read.data(), int(read.size()),
                                            "ODBC.INI"),
                 -1);
        return;
    }
    QCOMPARE(*edited, expected);

    // The installer reads the values the editor set (each read with a default of its own,
    // which its cache cannot have seen).
    write_file(work.filePath("odbc.ini"), *edited);
    SQLSetConfigMode(ODBC_USER_DSN);
    static int serial = 0;
    for (const auto &[name, value] : entries) {
        const QByteArray absent = "absent " + QByteArray::number(++serial);
        std::array<char, 4096> read{};
        SQLGetPrivateProfileString(section.constData(), name.c_str(), absent.constData(),
                                   read.data(), int(read.size()), "ODBC.INI");
        QCOMPARE(std::string(read.data()), value);
    }
}

void IniSection::names_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("entry");
    const QByteArray none; // null: the line holds none
    // clang-format off
    QTest::newRow("header") << QByteArray("[Sales]") << QByteArray("Sales") << none;
    QTest::newRow("padded header") << QByteArray(" [ a b ] x") << QByteArray("a b") << none;
    QTest::newRow("unclosed header") << QByteArray("[open ") << QByteArray("open") << none;
    QTest::newRow("entry") << QByteArray("  Key = v=w") << none << QByteArray("Key");
    QTest::newRow("entry without =") << QByteArray("flag ") << none << QByteArray("flag");
    QTest::newRow("comment ;") << QByteArray(" ;k=v") << none << none;
    QTest::newRow("comment #") << QByteArray("#k=v") << none << none;
    QTest::newRow("blank") << QByteArray(" \t") << none << none;
    // clang-format on
}

void IniSection::names()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, entry);
    QCOMPARE(odbc_ini::section_name(line).value_or(QByteArray()), section);
    QCOMPARE(odbc_ini::entry_name(line).value_or(QByteArray()), entry);
    QCOMPARE(odbc_ini::section_name(line).has_value(), !section.isNull());
    QCOMPARE(odbc_ini::entry_name(line).has_value(), !entry.isNull());
}

// Each operation in either dialect, and what the installer of that dialect reads afterwards: for
// each of reads, "section/entry=value" (the installer reads value), "section/entry" (it has no
// such entry) or "section/" (it lists no entry of the section).
void IniSection::edits_data()
{
    QTest::addColumn<odbc_installer::ProfileRules>("dialect");
    QTest::addColumn<QByteArray>("operation");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QByteArrayList>("reads");

    const auto u = odbc_installer::ProfileRules::unixodbc;
    const auto i = odbc_installer::ProfileRules::iodbc;
    // clang-format off
    QTest::newRow("iODBC: an indented entry is no entry") << i << QByteArray("set") << QByteArray("[s]\n  k = old\n") << QByteArray("[s]\n  k = old\nk=v\n") << QByteArrayList{"s/k=v"};
    QTest::newRow("iODBC: a header needs its bracket") << i << QByteArray("set") << QByteArray("[s\nk=old\n") << QByteArray("[s\nk=old\n\n[s]\nk=v\n") << QByteArrayList{"s/k=v"};
    QTest::newRow("iODBC: an indented first header counts") << i << QByteArray("set") << QByteArray("  [s]\nk=old\n") << QByteArray("  [s]\nk=v\n") << QByteArrayList{"s/k=v"};
    QTest::newRow("iODBC: an entry before the first section is read past") << i << QByteArray("set") << QByteArray("k=1\n[s]\n") << QByteArray("k=1\n[s]\nk=v\n") << QByteArrayList{"s/k=v"};
    QTest::newRow("iODBC: a line without = is nothing") << i << QByteArray("set") << QByteArray("[s]\nk\n") << QByteArray("[s]\nk\nk=v\n") << QByteArrayList{"s/k=v"};
    QTest::newRow("iODBC: new entries after a continuation line") << i << QByteArray("set") << QByteArray("[s]\nx=1\n  more\n[t]\n") << QByteArray("[s]\nx=1\n  more\nk=v\n[t]\n") << QByteArrayList{"s/k=v", "s/x=1"};
    QTest::newRow("iODBC: aligned entries keep their form") << i << QByteArray("set") << QByteArray("[s]\nk      = old\nlonger = 1\n") << QByteArray("[s]\nk      = v\nlonger = 1\n") << QByteArrayList{"s/k=v", "s/longer=1"};

    QTest::newRow("replace: entries and comments inside give way, the header and what follows stay") << u << QByteArray("replace") << QByteArray("[a]\nx=1\n\n[S] ; note\n; inside\nold=1\nk=2\n\n# next\n[t]\ny=1\n") << QByteArray("[a]\nx=1\n\n[S] ; note\nk=v\n\n# next\n[t]\ny=1\n") << QByteArrayList{"s/k=v", "s/old", "a/x=1", "t/y=1"};
    QTest::newRow("replace: only the first of two sections") << i << QByteArray("replace") << QByteArray("[s]\nk=1\n[s]\nk=2\n") << QByteArray("[s]\nk=v\n[s]\nk=2\n") << QByteArrayList{"s/k=v"};
    QTest::newRow("replace: a missing section is added") << i << QByteArray("replace") << QByteArray("[a]\nx=1") << QByteArray("[a]\nx=1\n\n[s]\nk=v\n") << QByteArrayList{"s/k=v", "a/x=1"};
    QTest::newRow("replace: a header that ends the file") << u << QByteArray("replace") << QByteArray("[s]") << QByteArray("[s]\nk=v\n") << QByteArrayList{"s/k=v"};
    QTest::newRow("replace: a header that ends the text with a CR") << u << QByteArray("replace") << QByteArray("[a]\r\nx=1\r\n[s]\r") << QByteArray("[a]\r\nx=1\r\n[s]\r\nk=v\r\n") << QByteArrayList{"s/k=v", "a/x=1"};
    QTest::newRow("replace: CRLF lines") << u << QByteArray("replace") << QByteArray("[s]\r\nold=1\r\n[t]\r\n") << QByteArray("[s]\r\nk=v\r\n[t]\r\n") << QByteArrayList{"s/k=v", "s/old"};
    QTest::newRow("replace: unixODBC cannot read the text") << u << QByteArray("replace") << QByteArray("k=1\n[s]\n") << QByteArray() << QByteArrayList{};

    QTest::newRow("remove: the section and the blank lines after it") << u << QByteArray("remove section") << QByteArray("[a]\nx=1\n\n[s]\nk=1\n\n# next\n[t]\ny=1\n") << QByteArray("[a]\nx=1\n\n# next\n[t]\ny=1\n") << QByteArrayList{"s/", "a/x=1", "t/y=1"};
    QTest::newRow("remove: every section of the name") << i << QByteArray("remove section") << QByteArray("[s]\nk=1\n[a]\nx=1\n[S]\nk=2\n") << QByteArray("[a]\nx=1\n") << QByteArrayList{"s/", "a/x=1"};
    QTest::newRow("remove: the last section, and the blank lines before it") << u << QByteArray("remove section") << QByteArray("[a]\nx=1\n\n[s]\nk=1") << QByteArray("[a]\nx=1\n") << QByteArrayList{"s/", "a/x=1"};
    QTest::newRow("remove: no such section") << u << QByteArray("remove section") << QByteArray("[a]\nx=1\n") << QByteArray("[a]\nx=1\n") << QByteArrayList{"a/x=1"};
    QTest::newRow("remove: a first section whose successor unixODBC would refuse") << u << QByteArray("remove section") << QByteArray("[s]\nk=1\n  [t]\ny=1\n") << QByteArray() << QByteArrayList{};
    QTest::newRow("remove: iODBC reads an indented header after it") << i << QByteArray("remove section") << QByteArray("[s]\nk=1\n  [t]\ny=1\n") << QByteArray("  [t]\ny=1\n") << QByteArrayList{"s/", "t/y=1"};

    QTest::newRow("remove entry: every line of it, in every section of the name") << u << QByteArray("remove entry") << QByteArray("[ODBC Data Sources]\nk = 1\nx=1\nK=2\n[a]\nk=3\n[odbc data sources]\nk=4\n") << QByteArray("[ODBC Data Sources]\nx=1\n[a]\nk=3\n[odbc data sources]\n") << QByteArrayList{"ODBC Data Sources/k", "a/k=3"};
    QTest::newRow("remove entry: iODBC's continuation line stays") << i << QByteArray("remove entry") << QByteArray("[ODBC Data Sources]\nk=1\n  k=2\n") << QByteArray("[ODBC Data Sources]\n  k=2\n") << QByteArrayList{"ODBC Data Sources/k"};
    // clang-format on
}

void IniSection::edits()
{
    QFETCH(odbc_installer::ProfileRules, dialect);
    QFETCH(QByteArray, operation);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    QFETCH(QByteArrayList, reads);

    const text_rules::Attributes k{{"k", "v"}};
    std::optional<QByteArray> edited;
    if (operation == "set")
        edited = odbc_ini::set_entries(text, "s", k, dialect);
    else if (operation == "replace")
        edited = odbc_ini::replace_section(text, "s", k, dialect);
    else if (operation == "remove section")
        edited = odbc_ini::remove_section(text, "s", dialect);
    else
        edited = odbc_ini::remove_entry(text, "ODBC Data Sources", "k", dialect);
    QCOMPARE(edited.has_value(), !expected.isNull());
    if (!edited)
        return;
    QCOMPARE(*edited, expected);

    const Reader reader =
        dialect == odbc_installer::ProfileRules::iodbc ? iodbc_reader() : unixodbc_reader();
    QVERIFY2(reader.get_profile_string && reader.set_config_mode, "no iODBC installer library");
    write_file(work.filePath("odbc.ini"), *edited);
    for (const QByteArray &read : reads) {
        const qsizetype slash = read.indexOf('/');
        const QByteArray section = read.left(slash);
        const QByteArray rest = read.mid(slash + 1);
        if (rest.isEmpty()) {
            QCOMPARE(reader.names(section), QByteArray());
            continue;
        }
        const qsizetype equals = rest.indexOf('=');
        const QByteArray name = equals < 0 ? rest : rest.left(equals);
        const QByteArray value = equals < 0 ? QByteArray() : rest.mid(equals + 1);
        QCOMPARE(reader.entry(section, name), value);
    }
}

// What the section reader finds, against what the installer of its dialect reads, name by name.
void IniSection::section_values_data()
{
    QTest::addColumn<odbc_installer::ProfileRules>("dialect");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArrayList>("names");

    const QByteArrayList names{"a", "b", "c", "d", "e", "f", "g", "A"};
    const QByteArray mixed("; c\n[S]\r\na = 1\r\nb=\t2 \t\r\nc = x = y \nd=\ne \t= 5\n  f=6\n"
                           "g\n#a=2\nA=3\n[s]\ng=7\n");
    for (const auto dialect :
         {odbc_installer::ProfileRules::unixodbc, odbc_installer::ProfileRules::iodbc}) {
        const char *name = dialect == odbc_installer::ProfileRules::iodbc ? "iODBC" : "unixODBC";
        // clang-format off
        QTest::addRow("%s: blanks, CRs, a second =, an empty value, a repeated name", name) << dialect << mixed << names;
        QTest::addRow("%s: no such section", name) << dialect << QByteArray("[t]\na=1\n") << names;
        QTest::addRow("%s: a section with no entries", name) << dialect << QByteArray("[s]\n[t]\na=1\n") << names;
        QTest::addRow("%s: a header without ]", name) << dialect << QByteArray("[s\na=1\n[s]\nb=2\n") << names;
        QTest::addRow("%s: an indented header", name) << dialect << QByteArray("[t]\n  [s]\na=1\n") << names;
        // clang-format on
    }
    // unixODBC refuses such a text whole (set_entries' rows).
    QTest::newRow("iODBC: an entry before the first section")
        << odbc_installer::ProfileRules::iodbc << QByteArray("a=0\n[s]\nb=1\n") << names;
}

void IniSection::section_values()
{
    QFETCH(odbc_installer::ProfileRules, dialect);
    QFETCH(QByteArray, text);
    QFETCH(QByteArrayList, names);

    const Reader reader =
        dialect == odbc_installer::ProfileRules::iodbc ? iodbc_reader() : unixodbc_reader();
    QVERIFY2(reader.get_profile_string && reader.set_config_mode, "no iODBC installer library");
    write_file(work.filePath("odbc.ini"), text);
    const std::optional<odbc_ini::EntryValues> values =
        odbc_ini::section_values(text, "s", dialect);
    for (const QByteArray &name : names) {
        const std::optional<QByteArray> found = values ? values->value(name) : std::nullopt;
        const QByteArray read = reader.entry("s", name);
        QVERIFY2(found.has_value() != read.isNull() && found.value_or(QByteArray()) == read,
                 name + ": the reader finds " + (found ? '"' + *found + '"' : "nothing") +
                     ", the installer reads " + (read.isNull() ? "nothing" : '"' + read + '"'));
    }
}

QTEST_APPLESS_MAIN(IniSection)
#include "tst_ini_section.moc"
