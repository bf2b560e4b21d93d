// The library's face to hosts: its exported and imported symbols, and config_name.
#include "support/extension_host.h"

#include <QProcess>
#include <QTest>

#include <cstdlib>

namespace {

// Output is split into non-empty lines. A tool that cannot start, runs past 30 s or exits nonzero
// ends the whole run through qFatal, so its failure is not taken for an empty list.
QStringList command_lines(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        qFatal("%s failed", qPrintable(program));
    return QString::fromLocal8Bit(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// The name is the last field of a line, cut at the first '@': "0000 T foo@@V1" gives "foo". Each
// line needs at least one field, since last() requires a non-empty list.
QStringList symbol_names(const QStringList &nm_lines)
{
    QStringList names;
    for (const QString &line : nm_lines)
        names << line.split(' ', Qt::SkipEmptyParts).last().section('@', 0, 0);
    names.sort();
    return names;
}

} // namespace

class Exports : public QObject
{
    Q_OBJECT

private slots:
    void only_the_two_exports();
    void support_functions_come_from_qbsupp();
    void config_name_returns_new_buffers();
};

void Exports::only_the_two_exports()
{
    const QStringList defined =
        command_lines("nm", {"-D", "--defined-only", QStringLiteral(QBZETEXT_LIBRARY_PATH)});
    // Equality on the sorted list makes one extra export fail too; keep the expected names in
    // sorted order.
    QCOMPARE(symbol_names(defined), QStringList({"complete_info", "config_name"}));
}

void Exports::support_functions_come_from_qbsupp()
{
    const QStringList undefined =
        command_lines("nm", {"-D", "--undefined-only", QStringLiteral(QBZETEXT_LIBRARY_PATH)});
    const QStringList names = symbol_names(undefined);
    QVERIFY(names.contains("get_attribute_value"));
    QVERIFY(names.contains("append_pair"));
    const QStringList dynamic =
        command_lines("readelf", {"-d", QStringLiteral(QBZETEXT_LIBRARY_PATH)});
    QVERIFY(dynamic.filter("(NEEDED)").filter("[libqbsupp.so.1]").size() == 1);
}

void Exports::config_name_returns_new_buffers()
{
    const Extension extension;
    char *first = extension.config_name();
    char *second = extension.config_name();
    QVERIFY(first && second);
    // Both buffers must still be allocated here, because after a free the allocator could return
    // the same address again.
    QVERIFY(first != second);
    QCOMPARE(QByteArray(first), QByteArray("Software\\Quillbay ZET\\Configuration"));
    // 8 + 1 + 12 + 1 + 13 = 35, each escaped backslash being one character.
    QCOMPARE(qstrlen(first), 35u);
    QCOMPARE(QByteArray(second), QByteArray(first));
    std::free(first);
    std::free(second);
}

QTEST_APPLESS_MAIN(Exports)
#include "tst_exports.moc"
