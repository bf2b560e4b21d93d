// The extension's inner parts on their own: the pairs built on OK, the number and text rules,
// and loading when no ODBC installer library can be loaded.
#include "dialog/setup.h"
#include "platform/border_text.h"
#include "platform/odbc_installer.h"
#include "settings/number_text.h"
#include "settings/pairs.h"
#include "support/extension_host.h"
#include "support/setup_fields.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <climits>

using settings::PathText;
using Paths = std::array<PathText, settings::path_count>;
Q_DECLARE_METATYPE(Paths)

class Core : public QObject
{
    Q_OBJECT

private slots:
    void pairs_data();
    void pairs();
    void number_from_text_data();
    void number_from_text();
    void border_text_data();
    void border_text();
    void null_stays_null();
    void missing_installer_library();
    void installer_reads_the_profile();
};

void Core::pairs_data()
{
    QTest::addColumn<Paths>("paths");
    QTest::addColumn<QStringList>("expected");

    const QStringList tail{"SORT_MEM_SIZE=4", "RS_MEM_SIZE=512"};
    const QStringList sqi{"SQIDRIVER1=zetodbc_sqi.dll", "SQICOUNT=1"};
    QTest::newRow("all empty") << Paths{"", "", "", "", ""}
                               << QStringList{"SCHEMA_PATH=", "DATA_PATH=", "SORT_PATH=",
                                              "RS_PATH=", "BLOB_PATH="} +
                                      tail + QStringList{"SQITARGET1=SCHEMA_PATH=;DATA_PATH=;"} +
                                      sqi;
    QTest::newRow("schema null") << Paths{std::nullopt, "/d", "/s", "/r", "/b"}
                                 << QStringList{"DATA_PATH=/d", "SORT_PATH=/s", "RS_PATH=/r",
                                                "BLOB_PATH=/b"} +
                                        tail + QStringList{"SQITARGET1=DATA_PATH=/d;"} + sqi;
    QTest::newRow("schema and data null") << Paths{std::nullopt, std::nullopt, "", "", ""}
                                          << QStringList{"SORT_PATH=", "RS_PATH=", "BLOB_PATH="} +
                                                 tail + QStringList{"SQITARGET1="} + sqi;
    QTest::newRow("all null") << Paths{} << tail + QStringList{"SQITARGET1="} + sqi;
}

void Core::pairs()
{
    QFETCH(Paths, paths);
    QFETCH(QStringList, expected);

    QStringList lines;
    for (const auto &pair : settings::pairs_to_save(paths, 4, 512))
        lines << QString::fromStdString(pair.key + "=" + pair.value);
    QCOMPARE(lines, expected);
}

void Core::number_from_text_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("number");

    QTest::newRow("plain") << QByteArray("512") << 512;
    QTest::newRow("blanks and unit") << QByteArray("  16 Kb") << 16;
    QTest::newRow("negative") << QByteArray("-42x") << -42;
    QTest::newRow("leading zeros") << QByteArray("0007") << 7;
    QTest::newRow("no digits") << QByteArray("Rows") << 0;
    QTest::newRow("empty") << QByteArray("") << 0;
    QTest::newRow("int max") << QByteArray("2147483647") << INT_MAX;
    QTest::newRow("beyond int max") << QByteArray("2147483648") << INT_MAX;
    QTest::newRow("int min") << QByteArray("-2147483648") << INT_MIN;
    QTest::newRow("beyond int min") << QByteArray("-2147483649") << INT_MIN;
    QTest::newRow("40 digits") << QByteArray(40, '7') << INT_MAX;
}

void Core::number_from_text()
{
    QFETCH(QByteArray, text);
    QFETCH(int, number);
    QCOMPARE(settings::number_from_text(text.constData()), number);
    QCOMPARE(settings::number_from_text(nullptr), 0);
}

void Core::border_text_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("back");

    QTest::newRow("ASCII") << QByteArray("/srv/zet") << QStringLiteral("/srv/zet")
                           << QByteArray("/srv/zet");
    QTest::newRow("UTF-8") << QByteArray("/data/\xe6\x97\xa5\xe6\x9c\xac")
                           << QString::fromUtf8("/data/\xe6\x97\xa5\xe6\x9c\xac")
                           << QByteArray("/data/\xe6\x97\xa5\xe6\x9c\xac");
    // Not UTF-8: read as Latin-1, so no byte becomes a replacement character.
    QTest::newRow("Latin-1") << QByteArray("caf\xe9") << QString::fromUtf8("caf\xc3\xa9")
                             << QByteArray("caf\xc3\xa9");
    QTest::newRow("cut UTF-8") << QByteArray("\xe6\x97") << QString::fromUtf8("\xc3\xa6\xc2\x97")
                               << QByteArray("\xc3\xa6\xc2\x97");
    QTest::newRow("empty") << QByteArray("") << QString("") << QByteArray("");
}

void Core::border_text()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QByteArray, back);

    const QString read = platform::from_border_text(bytes.constData());
    QCOMPARE(read, text);
    QVERIFY(!read.isNull());
    QVERIFY(!read.contains(QChar::ReplacementCharacter));
    QCOMPARE(platform::to_border_text(read), back);
}

void Core::null_stays_null()
{
    QVERIFY(platform::from_border_text(nullptr).isNull());
    QVERIFY(platform::to_border_text(QString()).isNull());
    QVERIFY(!platform::to_border_text(QString("")).isNull());
}

void Core::missing_installer_library()
{
    const platform::OdbcInstaller missing(
        {{"libqbzetext-no-such-installer.so.2", platform::ProfileRules::unixodbc}});
    QVERIFY(!missing.available());
    QCOMPARE(missing.read_odbc_ini("any", "sort_mem_size", "4"), std::string("4"));
    QCOMPARE(missing.read_odbc_ini("any", "schema_path", ""), std::string());

    // A dialog loaded for an existing data source then shows every row's default.
    Setup dialog(nullptr, "DSN Properties");
    const AttributeList list(Attributes{{"DSN", "anything"}, {"rs_path", "/from/host"}});
    dialog.load_settings(list.handle(), missing);
    QCOMPARE(path_texts(&dialog), QStringList({"", "", "", "/from/host", ""}));
    QCOMPARE(spin_values(&dialog), QList<int>({4, 512}));
}

void Core::installer_reads_the_profile()
{
    QTemporaryDir profiles;
    QFile file(profiles.filePath("odbc.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[core]\nsort_mem_size = 96\nschema_path = /" + QByteArray(300, 'x') + "\n" +
               // 260 bytes: the cut at 255 splits the first of the two characters.
               "data_path = /" + QByteArray(253, 'x') + "\xe6\x97\xa5\xe6\x9c\xac\n" +
               "rs_path = /" + QByteArray(251, 'x') + "\xe6\x97\xa5\xe6\x9c\xac\n");
    file.close();
    qputenv("ODBCINI", QFile::encodeName(file.fileName()));
    qputenv("ODBCSYSINI", QFile::encodeName(profiles.path()));

    const platform::OdbcInstaller installer(
        {{"libqbzetext-no-such-installer.so.2", platform::ProfileRules::unixodbc},
         {"libodbcinst.so.2", platform::ProfileRules::unixodbc}});
    QVERIFY(installer.available());
    QCOMPARE(installer.read_odbc_ini("core", "sort_mem_size", "4"), std::string("96"));
    QCOMPARE(installer.read_odbc_ini("core", "rs_mem_size", "512"), std::string("512"));
    // An empty name is no section, not the file's first one.
    QCOMPARE(installer.read_odbc_ini("", "sort_mem_size", "4"), std::string("4"));
    QCOMPARE(installer.read_odbc_ini("core", "schema_path", ""), "/" + std::string(254, 'x'));
    // A character split by the cut goes, so that the value stays UTF-8; a whole one stays.
    QCOMPARE(installer.read_odbc_ini("core", "data_path", ""), "/" + std::string(253, 'x'));
    QCOMPARE(installer.read_odbc_ini("core", "rs_path", ""),
             "/" + std::string(251, 'x') + "\xe6\x97\xa5");
}

QTEST_MAIN(Core)
#include "tst_core.moc"
