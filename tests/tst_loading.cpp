// What the dialog opens with: a new data source's defaults, or an existing one's settings from
// the attribute list, else its odbc.ini section read through unixODBC, else the defaults.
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

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

ShownFields open_and_read(const Extension &extension, const Attributes &attributes)
{
    ShownFields shown;
    when_setup_shown([&](QWidget *dialog) {
        shown = shown_fields(dialog);
        click_button(dialog, QStringLiteral("Cancel"));
    });
    if (extension.complete_info(AttributeList(attributes).handle()) != 100)
        qFatal("a cancelled dialog must return 100");
    return shown;
}

QByteArray repeated(char c, int count)
{
    return QByteArray(count, c);
}

// A directory whose name is not UTF-8, which QTemporaryDir cannot remove.
QByteArray latin1_directory(const QTemporaryDir &parent)
{
    return QFile::encodeName(parent.path()) + "/caf\xe9";
}

} // namespace

class Loading : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void new_data_source_data();
    void new_data_source();
    void existing_data_source_data();
    void existing_data_source();
    void number_rule_data();
    void number_rule();
    void long_stored_values_go_back_whole();

private:
    Extension extension;
    QTemporaryDir profiles;
    QTemporaryDir work;
    QString start_directory = QDir::currentPath();
};

void Loading::initTestCase()
{
    QVERIFY(profiles.isValid() && work.isValid());
    // Paths longer than their fields take, for two sections.
    const QByteArray long_paths =
        "schema_path = /" + repeated('s', 299) + "\ndata_path = /" + repeated('d', 199) + "\n";
    // unixODBC reads the user's file, then the system's; a section name is used by one row only,
    // since it keeps what it read for a while.
    write_file(profiles.filePath("odbc.ini"), "[full]\n"
                                              "schema_path = /srv/zet/schema\n"
                                              "data_path = /srv/zet/data\n"
                                              "sort_path = /srv/zet/sort\n"
                                              "rs_path = /srv/zet/rs\n"
                                              "blob_path = /srv/zet/blob\n"
                                              "sort_mem_size = 64\n"
                                              "rs_mem_size = 1024\n"
                                              "[attribute-wins]\n"
                                              "schema_path = /srv/ini/schema\n"
                                              "data_path = /srv/ini/data\n"
                                              "sort_mem_size = 64\n"
                                              "[empty-attribute]\n"
                                              "data_path = /srv/ini/data\n"
                                              "rs_mem_size = 2048\n"
                                              "[partial]\n"
                                              "schema_path = /srv/partial\n"
                                              "rs_mem_size = 1000\n"
                                              "[both-files]\n"
                                              "schema_path = /srv/user\n"
                                              "[numbers]\n"
                                              "sort_mem_size = 70000\n"
                                              "rs_mem_size = 0\n"
                                              "[odd-numbers]\n"
                                              "sort_mem_size = 1001\n"
                                              "rs_mem_size = Rows\n"
                                              "[long]\n" +
                                                  long_paths + "[long-untouched]\n" + long_paths +
                                                  "[long-text]\n"
                                                  "schema_path = " +
                                                  QByteArray("\xe6\x97\xa5").repeated(100) +
                                                  "\n"
                                                  "data_path = " +
                                                  QByteArray("\xf0\x9f\x98\x80").repeated(40) +
                                                  "\n"
                                                  "[text]\n"
                                                  "schema_path = /data/\xe6\x97\xa5\xe6\x9c\xac\n"
                                                  "data_path = /data/caf\xe9\n");
    QVERIFY(QDir(profiles.path()).mkdir("system"));
    write_file(profiles.filePath("system/odbc.ini"), "[system-only]\n"
                                                     "sort_path = /srv/system/sort\n"
                                                     "sort_mem_size = 128\n"
                                                     "[both-files]\n"
                                                     "schema_path = /srv/system\n"
                                                     "data_path = /srv/system/data\n");
    qputenv("ODBCINI", QFile::encodeName(profiles.filePath("odbc.ini")));
    qputenv("ODBCSYSINI", QFile::encodeName(profiles.filePath("system")));
    qputenv("TMPDIR", QFile::encodeName(work.path()));
}

void Loading::cleanupTestCase()
{
    QDir::setCurrent(start_directory);
    rmdir(latin1_directory(work).constData());
}

void Loading::new_data_source_data()
{
    QTest::addColumn<QString>("current_directory");
    QTest::addColumn<QString>("expected_path");
    QTest::addColumn<QByteArray>("tmpdir"); // null: not set
    QTest::addColumn<QString>("expected_working");
    QTest::addColumn<Attributes>("attributes");

    const QString short_dir = work.filePath("new");
    // The field holds 128 bytes: a directory of 128 shows whole, a deeper one (304 bytes) cannot,
    // nor one deeper than the 512 bytes kept for it.
    const QString exact_dir =
        work.filePath("exact/") + QString(128 - work.filePath("exact/").size(), 'x');
    QString deep_dir = work.filePath("deep");
    while (deep_dir.size() < 304)
        deep_dir += "/" + QString(std::min<qsizetype>(40, 303 - deep_dir.size()), QLatin1Char('a'));
    QString too_deep_dir = deep_dir;
    while (too_deep_dir.size() <= 520)
        too_deep_dir += "/" + QString(40, QLatin1Char('b'));
    const QByteArray a_file = QFile::encodeName(work.filePath("a-file"));
    const QByteArray a_link = QFile::encodeName(work.filePath("link-to-new"));
    const QByteArray long_tmpdir = QFile::encodeName(deep_dir);
    const QByteArray latin1_tmpdir = latin1_directory(work);
    for (const QString &dir : {short_dir, exact_dir, deep_dir, too_deep_dir})
        QVERIFY(QDir().mkpath(dir));
    QCOMPARE(QFile::encodeName(exact_dir).size(), 128);
    QCOMPARE(QFile::encodeName(deep_dir).size(), 304);
    write_file(QFile::decodeName(a_file), "");
    QVERIFY(QFile::link(short_dir, QFile::decodeName(a_link)));
    QVERIFY(mkdir(latin1_tmpdir.constData(), 0700) == 0 || errno == EEXIST);

    const QByteArray tmpdir = QFile::encodeName(work.path());
    const QString tmp = QStringLiteral("/tmp");
    const QString e;
    // clang-format off
    QTest::newRow("no attributes") << short_dir << short_dir << tmpdir << work.path() << Attributes{};
    QTest::newRow("paths without DSN ignored")
        << short_dir << short_dir << tmpdir << work.path()
        << Attributes{{"schema_path", "/ignored"}, {"sort_path", "/ignored"}, {"sort_mem_size", "64"}};
    QTest::newRow("directory of 128 bytes") << exact_dir << exact_dir << tmpdir << work.path() << Attributes{};
    QTest::newRow("directory of 304 bytes") << deep_dir << e << tmpdir << work.path() << Attributes{};
    QTest::newRow("directory beyond 511 bytes") << too_deep_dir << e << tmpdir << work.path() << Attributes{};
    QTest::newRow("TMPDIR not set") << short_dir << short_dir << QByteArray() << tmp << Attributes{};
    QTest::newRow("TMPDIR empty") << short_dir << short_dir << QByteArray("") << tmp << Attributes{};
    QTest::newRow("TMPDIR names nothing") << short_dir << short_dir << tmpdir + "/absent" << tmp << Attributes{};
    QTest::newRow("TMPDIR names a file") << short_dir << short_dir << a_file << tmp << Attributes{};
    QTest::newRow("TMPDIR a link to a directory, as given")
        << short_dir << short_dir << a_link << QFile::decodeName(a_link) << Attributes{};
    QTest::newRow("TMPDIR longer than the field") << short_dir << short_dir << long_tmpdir << e << Attributes{};
    QTest::newRow("TMPDIR not UTF-8") << short_dir << short_dir << latin1_tmpdir
                                      << QString::fromLatin1(latin1_tmpdir) << Attributes{};
    // clang-format on
}

void Loading::new_data_source()
{
    QFETCH(QString, current_directory);
    QFETCH(QString, expected_path);
    QFETCH(QByteArray, tmpdir);
    QFETCH(QString, expected_working);
    QFETCH(Attributes, attributes);

    if (tmpdir.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmpdir);
    QVERIFY(QDir::setCurrent(current_directory));
    const ShownFields shown = open_and_read(extension, attributes);
    QDir::setCurrent(start_directory);
    qputenv("TMPDIR", QFile::encodeName(work.path()));

    const QString w = expected_working;
    QCOMPARE(shown.paths, QStringList({expected_path, expected_path, w, w, w}));
    QCOMPARE(shown.numbers, QList<int>({4, 512}));
}

void Loading::existing_data_source_data()
{
    QTest::addColumn<Attributes>("attributes");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<int>("sort_mem");
    QTest::addColumn<int>("rs_mem");

    const QString e;
    // clang-format off
    QTest::newRow("all from odbc.ini") << Attributes{{"DSN", "full"}}
        << QStringList{"/srv/zet/schema", "/srv/zet/data", "/srv/zet/sort", "/srv/zet/rs", "/srv/zet/blob"} << 64 << 1024;
    QTest::newRow("all from attributes") << Attributes{{"DSN", "full"}, {"schema_path", "/a"}, {"data_path", "/b"},
                                                      {"sort_path", "/c"}, {"rs_path", "/d"}, {"blob_path", "/e"},
                                                      {"sort_mem_size", "8"}, {"rs_mem_size", "640"}}
        << QStringList{"/a", "/b", "/c", "/d", "/e"} << 8 << 640;
    QTest::newRow("attribute before odbc.ini") << Attributes{{"DSN", "attribute-wins"}, {"schema_path", "/from/host"}}
        << QStringList{"/from/host", "/srv/ini/data", e, e, e} << 64 << 512;
    QTest::newRow("keys in any case") << Attributes{{"dsn", "attribute-wins"}, {"SCHEMA_PATH", "/from/host"}}
        << QStringList{"/from/host", "/srv/ini/data", e, e, e} << 64 << 512;
    QTest::newRow("empty attribute before odbc.ini") << Attributes{{"DSN", "empty-attribute"}, {"data_path", ""}, {"rs_mem_size", ""}}
        << QStringList{e, e, e, e, e} << 4 << 512;
    QTest::newRow("absent section") << Attributes{{"DSN", "no-such-section"}}
        << QStringList{e, e, e, e, e} << 4 << 512;
    // The installer reads an empty section name as the file's first section: not this one's.
    QTest::newRow("empty DSN") << Attributes{{"DSN", ""}}
        << QStringList{e, e, e, e, e} << 4 << 512;
    QTest::newRow("absent entries") << Attributes{{"DSN", "partial"}}
        << QStringList{"/srv/partial", e, e, e, e} << 4 << 1000;
    QTest::newRow("system file") << Attributes{{"DSN", "system-only"}}
        << QStringList{e, e, "/srv/system/sort", e, e} << 128 << 512;
    QTest::newRow("user data source hides system one") << Attributes{{"DSN", "both-files"}}
        << QStringList{"/srv/user", e, e, e, e} << 4 << 512;
    QTest::newRow("numbers clamped") << Attributes{{"DSN", "numbers"}}
        << QStringList{e, e, e, e, e} << 64000 << 512;
    QTest::newRow("numbers off the step, or not numbers") << Attributes{{"DSN", "odd-numbers"}}
        << QStringList{e, e, e, e, e} << 1001 << 512;
    QTest::newRow("long values cut") << Attributes{{"DSN", "long"}, {"sort_path", "/" + repeated('t', 199)}}
        << QStringList{"/" + QString(127, 's'), "/" + QString(127, 'd'), "/" + QString(127, 't'), e, e} << 4 << 512;
    // At most 128 bytes of whole characters, in the encoding each came in.
    QTest::newRow("long values cut between characters") << Attributes{{"DSN", "long-text"}, {"rs_path", repeated('\xe9', 200)}}
        << QStringList{QString::fromUtf8("\xe6\x97\xa5").repeated(42), QString::fromUtf8("\xf0\x9f\x98\x80").repeated(32), e,
                       QString(128, QChar(0xe9)), e} << 4 << 512;
    // Never between the characters of what shows as one: a letter and its accent, a syllable's jamo.
    QTest::newRow("long values cut between what shows as one") << Attributes{{"DSN", "graphemes"},
                                                                 {"schema_path", "/" + repeated('x', 126) + "e\xcc\x81"},
                                                                 {"data_path", "/" + repeated('y', 124) + "\xe1\x84\x80\xe1\x85\xa1\xe1\x86\xa8"}}
        << QStringList{"/" + QString(126, 'x'), "/" + QString(124, 'y'), e, e, e} << 4 << 512;
    QTest::newRow("UTF-8, and Latin-1 where it is not UTF-8") << Attributes{{"DSN", "text"}, {"rs_path", "/tmp/\xc3\xa9t\xc3\xa9"}, {"blob_path", "/tmp/\xe9t\xe9"}}
        << QStringList{QString::fromUtf8("/data/\xe6\x97\xa5\xe6\x9c\xac"), QString::fromUtf8("/data/caf\xc3\xa9"), e,
                       QString::fromUtf8("/tmp/\xc3\xa9t\xc3\xa9"), QString::fromUtf8("/tmp/\xc3\xa9t\xc3\xa9")} << 4 << 512;
    // clang-format on
}

void Loading::existing_data_source()
{
    QFETCH(Attributes, attributes);
    QFETCH(QStringList, paths);
    QFETCH(int, sort_mem);
    QFETCH(int, rs_mem);

    const ShownFields shown = open_and_read(extension, attributes);
    QCOMPARE(shown.paths, paths);
    QCOMPARE(shown.numbers, QList<int>({sort_mem, rs_mem}));
}

void Loading::number_rule_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("sort_mem");
    QTest::addColumn<int>("rs_mem");

    QTest::newRow("blanks, digits, unit") << QByteArray("  16 Kb") << 16 << 512;
    QTest::newRow("every white space") << QByteArray(" \t\n\v\f\r800") << 800 << 800;
    QTest::newRow("plus sign") << QByteArray("+600") << 600 << 600;
    QTest::newRow("minus sign") << QByteArray("-600") << 4 << 512;
    QTest::newRow("letter first") << QByteArray("Kb16") << 4 << 512;
    QTest::newRow("sign only") << QByteArray("+") << 4 << 512;
    QTest::newRow("minus only") << QByteArray("-") << 4 << 512;
    QTest::newRow("blanks only") << QByteArray("   ") << 4 << 512;
    QTest::newRow("sign and blank") << QByteArray("- 5") << 4 << 512;
    QTest::newRow("zero") << QByteArray("0") << 4 << 512;
    QTest::newRow("between steps") << QByteArray("1000") << 1000 << 1000;
    QTest::newRow("above range") << QByteArray("70000") << 64000 << 32000;
    QTest::newRow("40 digits") << repeated('9', 40) << 64000 << 32000;
    QTest::newRow("40 digits, negative") << "-" + repeated('9', 40) << 4 << 512;
    QTest::newRow("int max and more") << QByteArray("2147483648") << 64000 << 32000;
}

void Loading::number_rule()
{
    QFETCH(QByteArray, text);
    QFETCH(int, sort_mem);
    QFETCH(int, rs_mem);

    Attributes attributes{{"DSN", "number-rule"}};
    for (const settings::Setting &setting : settings::all_settings) {
        if (setting.kind == settings::Kind::number)
            attributes.append({setting.key_read, text});
    }
    const ShownFields shown = open_and_read(extension, attributes);
    QCOMPARE(shown.numbers, QList<int>({sort_mem, rs_mem}));
}

// A stored value longer than the field shows, or than one profile buffer of the installer holds,
// goes back as stored when the user leaves it alone.
void Loading::long_stored_values_go_back_whole()
{
    when_setup_shown([](QWidget *dialog) { click_button(dialog, QStringLiteral("OK")); });
    const Outcome outcome = call_extension(extension, {{"DSN", "long-untouched"}});
    QCOMPARE(outcome.result, 0);
    QCOMPARE(outcome.pairs.at(0), "SCHEMA_PATH=/" + repeated('s', 299));
    QCOMPARE(outcome.pairs.at(1), "DATA_PATH=/" + repeated('d', 199));
}

QTEST_MAIN(Loading)
#include "tst_loading.moc"
