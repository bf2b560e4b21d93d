// The support library: attribute strings as SQLConfigDataSource takes them, and appended pairs.
#include "qbsupp.h"

#include <QTest>

#include <cstring>
#include <memory>

class SupportLibrary : public QObject
{
    Q_OBJECT

private slots:
    void lookup_data();
    void lookup();
    void reads_nothing_past_the_end_data();
    void reads_nothing_past_the_end();
    void null_arguments();
    void appended_pairs();
};

void SupportLibrary::lookup_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QByteArray>("value");

    // The literal's own terminator ends the list with its empty entry.
    static const char raw[] = "DSN=sales\0schema_path=/srv/zet\0empty=\0no equals sign\0a=b=c\0"
                              "DSN=second\0";
    const QByteArray list(raw, sizeof(raw));
    QTest::newRow("first of two entries")
        << list << QByteArray("DSN") << true << QByteArray("sales");
    QTest::newRow("any case") << list << QByteArray("dsn") << true << QByteArray("sales");
    QTest::newRow("mixed case") << list << QByteArray("Schema_Path") << true
                                << QByteArray("/srv/zet");
    QTest::newRow("empty value") << list << QByteArray("empty") << true << QByteArray("");
    QTest::newRow("value holds =") << list << QByteArray("a") << true << QByteArray("b=c");
    QTest::newRow("entry without =")
        << list << QByteArray("no equals sign") << false << QByteArray();
    QTest::newRow("absent") << list << QByteArray("data_path") << false << QByteArray();
    QTest::newRow("prefix only") << list << QByteArray("DS") << false << QByteArray();
    QTest::newRow("empty list") << QByteArray("\0", 1) << QByteArray("DSN") << false
                                << QByteArray();
    // Nothing after the list's empty entry is read.
    QTest::newRow("after the end")
        << QByteArray("\0DSN=hidden\0\0", 13) << QByteArray("DSN") << false << QByteArray();
}

void SupportLibrary::lookup()
{
    QFETCH(QByteArray, attributes);
    QFETCH(QByteArray, key);
    QFETCH(bool, found);
    QFETCH(QByteArray, value);

    qbsupp_list *list = qbsupp_list_create(attributes.constData());
    QVERIFY(list);
    const char *got = get_attribute_value(list, key.constData());
    QCOMPARE(got != nullptr, found);
    if (found)
        QCOMPARE(QByteArray(got), value);
    qbsupp_list_free(list);
}

void SupportLibrary::reads_nothing_past_the_end_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::newRow("empty list") << QByteArray("\0", 1);
    QTest::newRow("one entry") << QByteArray("DSN=x\0\0", 7);
    QTest::newRow("empty value") << QByteArray("DSN=\0\0", 6);
    QTest::newRow("empty key") << QByteArray("=x\0\0", 4);
    QTest::newRow("no =") << QByteArray("DSN\0\0", 5);
    QTest::newRow("= only") << QByteArray("=\0\0", 3);
}

void SupportLibrary::reads_nothing_past_the_end()
{
    QFETCH(QByteArray, attributes);
    // The string fills its heap block exactly, so that a sanitized build sees any read past it.
    const auto exact = std::make_unique<char[]>(size_t(attributes.size()));
    std::memcpy(exact.get(), attributes.constData(), size_t(attributes.size()));
    qbsupp_list *list = qbsupp_list_create(exact.get());
    QVERIFY(list);
    for (const char *key : {"DSN", "", "x"})
        get_attribute_value(list, key);
    qbsupp_list_free(list);
}

void SupportLibrary::null_arguments()
{
    QVERIFY(!get_attribute_value(nullptr, "DSN"));
    qbsupp_list *list = qbsupp_list_create(nullptr);
    QVERIFY(list);
    QVERIFY(!get_attribute_value(list, nullptr));
    QVERIFY(!get_attribute_value(list, "DSN"));
    QCOMPARE(append_pair(nullptr, "K", "v", 0), -1);
    QCOMPARE(append_pair(list, nullptr, "v", 0), -1);
    QCOMPARE(append_pair(list, "K", nullptr, 0), -1);
    QCOMPARE(qbsupp_list_pair_count(list), size_t(0));
    QCOMPARE(qbsupp_list_pair_count(nullptr), size_t(0));
    QVERIFY(!qbsupp_list_pair_key(nullptr, 0));
    qbsupp_list_free(list);
    qbsupp_list_free(nullptr);
}

void SupportLibrary::appended_pairs()
{
    qbsupp_list *list = qbsupp_list_create("DSN=x\0");
    char buffer[16] = "FIRST";
    QCOMPARE(append_pair(list, buffer, "1", 7), 0);
    // The caller reuses its buffer at once: the list keeps its own copy.
    qstrcpy(buffer, "SECOND");
    QCOMPARE(append_pair(list, buffer, "", 8), 0);
    QCOMPARE(qbsupp_list_pair_count(list), size_t(2));
    QCOMPARE(QByteArray(qbsupp_list_pair_key(list, 0)), QByteArray("FIRST"));
    QCOMPARE(QByteArray(qbsupp_list_pair_value(list, 0)), QByteArray("1"));
    QCOMPARE(qbsupp_list_pair_context(list, 0), 7u);
    QCOMPARE(QByteArray(qbsupp_list_pair_key(list, 1)), QByteArray("SECOND"));
    QCOMPARE(QByteArray(qbsupp_list_pair_value(list, 1)), QByteArray(""));
    QCOMPARE(qbsupp_list_pair_context(list, 1), 8u);
    QVERIFY(!qbsupp_list_pair_key(list, 2));
    QVERIFY(!qbsupp_list_pair_value(list, 2));
    QCOMPARE(qbsupp_list_pair_context(list, 2), 0u);
    // Appending never disturbs the attributes.
    QCOMPARE(QByteArray(get_attribute_value(list, "DSN")), QByteArray("x"));
    qbsupp_list_free(list);
}

QTEST_APPLESS_MAIN(SupportLibrary)
#include "tst_support_library.moc"
