// The name and entry rules every writer of odbc.ini here checks before it writes, against each
// installer's own SQLValidDSN (loaded as the setup library finds it, by SONAME).
#include "odbc/ini_file/storable_text.h"

#include <QTest>

#include <dlfcn.h>

using odbc_ini::NameFault;

Q_DECLARE_METATYPE(NameFault)

class StorableText : public QObject
{
    Q_OBJECT

private slots:
    void names_data();
    void names();
    void limit_in_message_data();
    void limit_in_message();
    void entries_data();
    void entries();
};

namespace {

using ValidDsn = int (*)(const char *);

// The installer's SQLValidDSN, or null when it is not installed.
ValidDsn valid_dsn_of(const char *library)
{
    void *handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    return handle ? reinterpret_cast<ValidDsn>(dlsym(handle, "SQLValidDSN")) : nullptr;
}

const char *const unixodbc = "libodbcinst.so.2";
const char *const iodbc = "libiodbcinst.so.2";

QByteArray repeated(const char *text, int count)
{
    return QByteArray(text).repeated(count);
}

void add_installer_column()
{
    QTest::addColumn<QByteArray>("installer");
}

} // namespace

void StorableText::names_data()
{
    add_installer_column();
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<NameFault>("fault");
    const QByteArray umlaut = "\xc3\xa4";
    // clang-format off
    struct Row { const char *title; QByteArray name; NameFault under_unixodbc; NameFault under_iodbc; };
    const Row rows[] = {
        {"plain", "sales", NameFault::none, NameFault::none},
        {"32 bytes", repeated("a", 32), NameFault::none, NameFault::installer_refuses},
        {"31 bytes", repeated("a", 31), NameFault::none, NameFault::none},
        {"33 bytes", repeated("a", 33), NameFault::installer_refuses, NameFault::installer_refuses},
        {"16 two-byte letters", umlaut.repeated(16), NameFault::none, NameFault::installer_refuses},
        {"20 two-byte letters", umlaut.repeated(20), NameFault::installer_refuses, NameFault::installer_refuses},
        {"a bracket", "a[b", NameFault::installer_refuses, NameFault::installer_refuses},
        {"empty", "", NameFault::installer_refuses, NameFault::installer_refuses},
        {"blanks at the ends", " b3 ", NameFault::blank_at_end, NameFault::blank_at_end},
        {"a tab at the end", "b3\t", NameFault::blank_at_end, NameFault::blank_at_end},
        {"a blank inside", "b 3", NameFault::none, NameFault::none},
        {"a line break", "b\n3", NameFault::line_break, NameFault::line_break},
        {"the list of data sources", "ODBC Data Sources", NameFault::reserved, NameFault::reserved},
        {"the list, lower case", "odbc data sources", NameFault::reserved, NameFault::reserved},
        {"iODBC's settings", "ODBC", NameFault::reserved, NameFault::reserved},
        {"iODBC's settings, mixed case", "Odbc", NameFault::reserved, NameFault::reserved},
        {"the default data source", "Default", NameFault::none, NameFault::none},
        {"a name that begins with ODBC", "ODBC sales", NameFault::none, NameFault::none},
    };
    // clang-format on
    for (const Row &row : rows) {
        QTest::addRow("unixODBC: %s", row.title)
            << QByteArray(unixodbc) << row.name << row.under_unixodbc;
        QTest::addRow("iODBC: %s", row.title) << QByteArray(iodbc) << row.name << row.under_iodbc;
    }
}

void StorableText::names()
{
    QFETCH(QByteArray, installer);
    QFETCH(QByteArray, name);
    QFETCH(NameFault, fault);
    const ValidDsn valid = valid_dsn_of(installer.constData());
    if (!valid)
        QSKIP("the installer is not installed");
    QCOMPARE(odbc_ini::data_source_name_fault(name, valid), fault);
    QCOMPARE(odbc_ini::data_source_name_error(name, valid).isEmpty(), fault == NameFault::none);
}

void StorableText::limit_in_message_data()
{
    add_installer_column();
    QTest::addColumn<int>("longest");
    QTest::newRow("unixODBC") << QByteArray(unixodbc) << 32;
    QTest::newRow("iODBC") << QByteArray(iodbc) << 31;
}

// The message tells the limit of the installer that will read the file, in its unit.
void StorableText::limit_in_message()
{
    QFETCH(QByteArray, installer);
    QFETCH(int, longest);
    const ValidDsn valid = valid_dsn_of(installer.constData());
    if (!valid)
        QSKIP("the installer is not installed");
    QCOMPARE(odbc_ini::longest_accepted_name(valid), longest);
    const QString error = odbc_ini::data_source_name_error(repeated("n", 40), valid);
    QVERIFY2(error.contains(QStringLiteral("at most %1 bytes").arg(longest)), qPrintable(error));
}

void StorableText::entries_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<qsizetype>("longest_line");
    QTest::addColumn<QString>("error");
    const qsizetype unix_line = odbc_ini::unixodbc_longest_line;
    const qsizetype any = odbc_ini::any_length;
    // clang-format off
    QTest::newRow("plain") << QByteArray("Description") << QByteArray("a=1;b=2") << unix_line << QString();
    QTest::newRow("an empty value") << QByteArray("Description") << QByteArray() << unix_line << QString();
    QTest::newRow("the longest line") << QByteArray("Description") << repeated("d", 987) << unix_line << QString();
    QTest::newRow("a byte longer") << QByteArray("Description") << repeated("d", 988) << unix_line << QString("would take 1000 bytes");
    QTest::newRow("long, any length") << QByteArray("Description") << repeated("d", 1000000) << any << QString();
    QTest::newRow("no name") << QByteArray() << QByteArray("1") << unix_line << QString("has no name");
    QTest::newRow("a section") << QByteArray("[x") << QByteArray("1") << unix_line << QString("a section or a comment");
    QTest::newRow("a # comment") << QByteArray("#x") << QByteArray("1") << any << QString("a section or a comment");
    QTest::newRow("a ; comment") << QByteArray(";x") << QByteArray("1") << any << QString("a section or a comment");
    QTest::newRow("a blank after the name") << QByteArray("x ") << QByteArray("1") << any << QString("blank");
    QTest::newRow("a line break in the name") << QByteArray("x\ny") << QByteArray("1") << any << QString("line break");
    QTest::newRow("a line break in the value") << QByteArray("x") << QByteArray("1\r") << any << QString("the value of x holds a line break");
    QTest::newRow("a blank before the value") << QByteArray("x") << QByteArray(" 1") << any << QString("the value of x begins or ends with a blank");
    // clang-format on
}

void StorableText::entries()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(qsizetype, longest_line);
    QFETCH(QString, error);
    const QString found = odbc_ini::entry_error(key, value, longest_line);
    if (error.isEmpty())
        QCOMPARE(found, QString());
    else
        QVERIFY2(found.contains(error), qPrintable(found));
}

QTEST_GUILESS_MAIN(StorableText)
#include "tst_storable_text.moc"
