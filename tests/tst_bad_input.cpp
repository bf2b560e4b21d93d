// Input that no host should send and no odbc.ini should hold, and what the dialog makes of it:
// each case opens the dialog, reads what it shows, presses OK and checks the pairs.
#include "support/extension_host.h"
#include "support/files.h"
#include "support/modal_driver.h"
#include "support/setup_fields.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Seen
{
    ShownFields shown;
    Outcome outcome;
};

Seen open_and_accept(const Extension &extension, const Attributes &attributes)
{
    Seen seen;
    when_setup_shown([&](QWidget *dialog) {
        seen.shown = shown_fields(dialog);
        click_button(dialog, QStringLiteral("OK"));
    });
    seen.outcome = call_extension(extension, attributes);
    return seen;
}

QByteArray many_sections(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += "[many" + QByteArray::number(i) + "]\nschema_path = /srv/many/" +
                QByteArray::number(i) + "\nsort_mem_size = 64\n";
    return text;
}

} // namespace

class BadInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cases_data();
    void cases();
    void null_attribute_list();

private:
    Extension extension;
    QTemporaryDir work;
};

void BadInput::initTestCase()
{
    QVERIFY(work.isValid());
    QVERIFY(QDir(work.path()).mkpath("system"));
    QVERIFY(QDir(work.path()).mkpath("a-directory.ini"));
    qputenv("ODBCSYSINI", QFile::encodeName(work.filePath("system")));
    QByteArray garbage;
    for (int i = 0; i < 64 * 1024; ++i)
        garbage += char((i * 7919) % 256);
    write_file(work.filePath("garbage.ini"), garbage);
    write_file(work.filePath("many.ini"), many_sections(10000));
    write_file(work.filePath("odd.ini"), "[" + QByteArray(300, 'L') +
                                             "]\nschema_path = /srv/long-name\n"
                                             "[a]b]\nschema_path = /srv/bracket\n"
                                             "[twice]\nschema_path = /srv/first\n"
                                             "[twice]\nschema_path = /srv/second\n"
                                             "[keys-twice]\nschema_path = /srv/one\n"
                                             "schema_path = /srv/two\n");
    write_file(work.filePath("a-file"), "");
}

void BadInput::cases_data()
{
    QTest::addColumn<QString>("odbc_ini");
    QTest::addColumn<Attributes>("attributes");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<int>("sort_mem");
    QTest::addColumn<int>("rs_mem");

    const QByteArray mib(1 << 20, 'a');
    const QByteArray mib_utf8 = QString(1 << 19, QChar(0xe9)).toUtf8();
    const QByteArray controls("a\tb\x01"
                              "c=d;e\x7f\x1b");
    const QString e;
    const QStringList defaults{e, e, e, e, e};
    const QString odd = work.filePath("odd.ini");
    // Each row reads sections of its own: the installer keeps what it read for a while.
    // clang-format off
    QTest::newRow("1 MiB values") << odd << Attributes{{"DSN", "big"}, {"schema_path", mib}, {"data_path", mib_utf8}, {"sort_mem_size", "1" + QByteArray(1 << 20, '0')}}
        << QStringList{QString(128, 'a'), QString(64, QChar(0xe9)), e, e, e} << 64000 << 512;
    QTest::newRow("1 MiB DSN name") << odd << Attributes{{"DSN", QByteArray(1 << 20, 'M')}} << defaults << 4 << 512;
    QTest::newRow("control characters, = and ;") << odd << Attributes{{"DSN", "controls"}, {"schema_path", controls}, {"rs_path", "=;=;"}}
        << QStringList{QString::fromLatin1(controls), e, e, "=;=;", e} << 4 << 512;
    QTest::newRow("DSN of 300 characters") << odd << Attributes{{"DSN", QByteArray(300, 'L')}} << QStringList{"/srv/long-name", e, e, e, e} << 4 << 512;
    QTest::newRow("DSN with ]") << odd << Attributes{{"DSN", "a]b"}} << defaults << 4 << 512;
    QTest::newRow("duplicate sections") << odd << Attributes{{"DSN", "twice"}} << QStringList{"/srv/first", e, e, e, e} << 4 << 512;
    QTest::newRow("duplicate keys") << odd << Attributes{{"DSN", "keys-twice"}} << QStringList{"/srv/one", e, e, e, e} << 4 << 512;
    QTest::newRow("odbc.ini missing") << work.filePath("missing.ini") << Attributes{{"DSN", "missing"}} << defaults << 4 << 512;
    QTest::newRow("odbc.ini cannot be opened") << work.filePath("a-file/odbc.ini") << Attributes{{"DSN", "unopenable"}} << defaults << 4 << 512;
    QTest::newRow("odbc.ini a directory") << work.filePath("a-directory.ini") << Attributes{{"DSN", "directory"}} << defaults << 4 << 512;
    QTest::newRow("odbc.ini binary garbage") << work.filePath("garbage.ini") << Attributes{{"DSN", "garbage"}} << defaults << 4 << 512;
    QTest::newRow("10,000 sections") << work.filePath("many.ini") << Attributes{{"DSN", "many9998"}} << QStringList{"/srv/many/9998", e, e, e, e} << 64 << 512;
    // clang-format on
}

void BadInput::cases()
{
    QFETCH(QString, odbc_ini);
    QFETCH(Attributes, attributes);
    QFETCH(QStringList, paths);
    QFETCH(int, sort_mem);
    QFETCH(int, rs_mem);

    qputenv("ODBCINI", QFile::encodeName(odbc_ini));
    const Seen seen = open_and_accept(extension, attributes);
    QCOMPARE(seen.shown.paths, paths);
    const QList<int> numbers{sort_mem, rs_mem};
    QCOMPARE(seen.shown.numbers, numbers);
    // What OK hands back is what the dialog showed, byte for byte; a value it showed only a part
    // of goes back whole, as it came.
    QCOMPARE(seen.outcome.result, 0);
    QCOMPARE(seen.outcome.pairs.size(), 10);
    for (std::size_t row = 0, path = 0, number = 0; row < settings::setting_count; ++row) {
        const settings::Setting &setting = settings::all_settings[row];
        QByteArray value;
        if (setting.kind == settings::Kind::number) {
            value = QByteArray::number(numbers[number++]);
        } else {
            value = paths[path++].toUtf8();
            for (const auto &[key, given] : attributes) {
                if (key == setting.key_read && given.size() > settings::path_max_bytes)
                    value = given;
            }
        }
        QCOMPARE(seen.outcome.pairs[row], QByteArray(setting.key_read).toUpper() + '=' + value);
    }
}

void BadInput::null_attribute_list()
{
    // No list is a new data source; the pairs have nowhere to go, which the support library
    // reports and the extension, as for any append, does not examine.
    for (const bool ok : {true, false}) {
        QStringList paths;
        when_setup_shown([&](QWidget *dialog) {
            paths = path_texts(dialog);
            click_button(dialog, ok ? QStringLiteral("OK") : QStringLiteral("Cancel"));
        });
        const uint32_t record[2] = {1, 2};
        QCOMPARE(extension.complete_info(nullptr, record), ok ? 0 : 100);
        QCOMPARE(paths.size(), 5);
        QCOMPARE(paths[0], QDir::currentPath());
        QCOMPARE(paths[2], QDir::tempPath());
    }
}

QTEST_MAIN(BadInput)
#include "tst_bad_input.moc"
