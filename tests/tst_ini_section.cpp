// The odbc.ini section editor: what it changes, what it keeps byte for byte, and that unixODBC's
// installer reads the edited section as the editor meant it.
#include "ini_section.h"
#include "support/files.h"

#include <odbcinst.h>

#include <QTemporaryDir>
#include <QTest>

#include <array>

Q_DECLARE_METATYPE(ini::Entries)

class IniSection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void set_entries_data();
    void set_entries();
    void names_data();
    void names();

private:
    QTemporaryDir work;
};

void IniSection::initTestCase()
{
    QVERIFY(work.isValid());
    qputenv("ODBCINI", QFile::encodeName(work.filePath("odbc.ini")));
    qputenv("ODBCSYSINI", QFile::encodeName(work.path()));
}

void IniSection::set_entries_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<ini::Entries>("entries");
    QTest::addColumn<QByteArray>("expected");

    const ini::Entries k{{"k", "v"}};
    const ini::Entries kn{{"k", "v"}, {"n", "w"}};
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
    QTest::newRow("an empty value written") << QByteArray("[s]\nk = old\n") << QByteArray("s") << ini::Entries{{"k", ""}} << QByteArray("[s]\nk = \n");
    QTest::newRow("a header that ends the file") << QByteArray("[a]\n[s]") << QByteArray("s") << k << QByteArray("[a]\n[s]\nk=v\n");
    QTest::newRow("a last entry without its line break") << QByteArray("[s]\nx=1") << QByteArray("s") << k << QByteArray("[s]\nx=1\nk=v\n");
    QTest::newRow("values with = ; # and 8-bit bytes") << QByteArray("[s]\n") << QByteArray("s") << ini::Entries{{"k", "a=b;c#d \xe9"}} << QByteArray("[s]\nk=a=b;c#d \xe9\n");
    QTest::newRow("an entry before the first section: the installer reads nothing") << QByteArray("k=1\n[s]\n") << QByteArray("s") << k << QByteArray();
    // clang-format on
}

void IniSection::set_entries()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, section);
    QFETCH(ini::Entries, entries);
    QFETCH(QByteArray, expected);

    const auto edited = ini::set_entries(text, section, entries);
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
        SQLGetPrivateProfileString(section.constData(), name.constData(), absent.constData(),
                                   read.data(), int(read.size()), "ODBC.INI");
        QCOMPARE(QByteArray(read.data()), value);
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
    QCOMPARE(ini::section_name(line).value_or(QByteArray()), section);
    QCOMPARE(ini::entry_name(line).value_or(QByteArray()), entry);
    QCOMPARE(ini::section_name(line).has_value(), !section.isNull());
    QCOMPARE(ini::entry_name(line).has_value(), !entry.isNull());
}

QTEST_APPLESS_MAIN(IniSection)
#include "tst_ini_section.moc"
