// The extension's inner parts on their own: the pairs built on OK, the number and text rules,
// the path fields' byte limit, loading as plain values, and loading when no ODBC installer
// library can be loaded.
#include "border_text/border_text.h"
#include "extension/dialog/border_field.h"
#include "extension/dialog/setup.h"
#include "extension/settings/loading.h"
#include "odbc/installer/odbc_installer.h"
#include "os/current_directory.h"
#include "os/default_working_path.h"
#include "settings/number_text.h"
#include "settings/pairs.h"
#include "settings/settings_table.h"
#include "support/extension_host.h"
#include "support/setup_fields.h"
#include "support/typing.h"

#include <QClipboard>
#include <QLibrary>

#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <climits>
#include <cstring>

using border_text::BorderEncoding;
using settings::Texts;
using FieldEdit = std::function<void(QLineEdit *)>;
Q_DECLARE_METATYPE(Texts)
Q_DECLARE_METATYPE(BorderEncoding)
Q_DECLARE_METATYPE(FieldEdit)

namespace {

QString utf8(const char *bytes)
{
    return QString::fromUtf8(bytes);
}

// n copies of a text.
QString times(int n, const QString &text)
{
    return text.repeated(n);
}

const QString grin = utf8("\xf0\x9f\x98\x80"); // outside the BMP: two UTF-16 units, 4 bytes
const QString sun = utf8("\xe6\x97\xa5");      // 3 bytes
const QString e_acute = utf8("\xc3\xa9");      // 2 bytes, 1 in Latin-1
const QString acute = utf8("\xcc\x81");        // combining, 2 bytes
const QString jamo = utf8("\xe1\x84\x80\xe1\x85\xa1\xe1\x86\xa8"); // one syllable, 9 bytes
const QString thumb = utf8("\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd");    // and a skin tone, 8 bytes

} // namespace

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
    void written_encoding_data();
    void written_encoding();
    void fit_border_text_data();
    void fit_border_text();
    void field_limit_data();
    void field_limit();
    void field_bytes_data();
    void field_bytes();
    void missing_installer_library();
    void installer_reads_the_profile();
    void loading_data();
    void loading();
};

void Core::pairs_data()
{
    QTest::addColumn<Texts>("texts");
    QTest::addColumn<QStringList>("expected");

    const QStringList tail{"SORT_MEM_SIZE=4", "RS_MEM_SIZE=512"};
    const QStringList sqi{"SQIDRIVER1=zetodbc_sqi.dll", "SQICOUNT=1"};
    QTest::newRow("all empty") << Texts{"", "", "", "", "", "4", "512"}
                               << QStringList{"SCHEMA_PATH=", "DATA_PATH=", "SORT_PATH=",
                                              "RS_PATH=", "BLOB_PATH="} +
                                      tail + QStringList{"SQITARGET1=SCHEMA_PATH=;DATA_PATH=;"} +
                                      sqi;
    QTest::newRow("all given") << Texts{"/q", "/d", "/s", "/r", "/b", "4", "512"}
                               << QStringList{"SCHEMA_PATH=/q", "DATA_PATH=/d", "SORT_PATH=/s",
                                              "RS_PATH=/r", "BLOB_PATH=/b"} +
                                      tail +
                                      QStringList{"SQITARGET1=SCHEMA_PATH=/q;DATA_PATH=/d;"} + sqi;
}

void Core::pairs()
{
    QFETCH(Texts, texts);
    QFETCH(QStringList, expected);

    QStringList lines;
    for (const auto &pair : settings::pairs_to_save(texts))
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
    QTest::addColumn<BorderEncoding>("encoding");
    QTest::addColumn<QByteArray>("utf8_back"); // what the text is in UTF-8

    const auto utf8_in = BorderEncoding::utf8;
    const auto latin1_in = BorderEncoding::latin1;
    QTest::newRow("ASCII") << QByteArray("/srv/zet") << QStringLiteral("/srv/zet") << utf8_in
                           << QByteArray("/srv/zet");
    QTest::newRow("UTF-8") << QByteArray("/data/\xe6\x97\xa5\xe6\x9c\xac")
                           << utf8("/data/\xe6\x97\xa5\xe6\x9c\xac") << utf8_in
                           << QByteArray("/data/\xe6\x97\xa5\xe6\x9c\xac");
    // Not UTF-8: read as Latin-1, so no byte becomes a replacement character.
    QTest::newRow("Latin-1") << QByteArray("caf\xe9") << utf8("caf\xc3\xa9") << latin1_in
                             << QByteArray("caf\xc3\xa9");
    QTest::newRow("cut UTF-8") << QByteArray("\xe6\x97") << utf8("\xc3\xa6\xc2\x97") << latin1_in
                               << QByteArray("\xc3\xa6\xc2\x97");
    // UTF-8 that spells a surrogate is no UTF-8.
    QTest::newRow("encoded surrogate")
        << QByteArray("\xed\xa0\x80") << utf8("\xc3\xad\xc2\xa0\xc2\x80") << latin1_in
        << QByteArray("\xc3\xad\xc2\xa0\xc2\x80");
    QTest::newRow("byte order mark kept")
        << QByteArray("\xef\xbb\xbf/x") << QChar(0xfeff) + QString("/x") << utf8_in
        << QByteArray("\xef\xbb\xbf/x");
    QTest::newRow("empty") << QByteArray("") << QString("") << utf8_in << QByteArray("");
}

void Core::border_text()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(BorderEncoding, encoding);
    QFETCH(QByteArray, utf8_back);

    const border_text::BorderText read = border_text::read_border_text(bytes.constData());
    QCOMPARE(read.text, text);
    QCOMPARE(read.encoding, encoding);
    QVERIFY(!read.text.isNull());
    QVERIFY(!read.text.contains(QChar::ReplacementCharacter));
    // In the encoding it came in, every text goes back to its bytes.
    QCOMPARE(border_text::to_border_text(read.text, read.encoding), bytes);
    QCOMPARE(border_text::to_border_text(read.text), utf8_back);
    QCOMPARE(border_text::border_size(read.text, read.encoding), bytes.size());
}

void Core::null_stays_null()
{
    QVERIFY(border_text::read_border_text(nullptr).text.isNull());
    QVERIFY(border_text::to_border_text(QString()).isNull());
    QVERIFY(!border_text::to_border_text(QString("")).isNull());
}

void Core::written_encoding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<BorderEncoding>("came_in");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("size");

    const auto utf8_in = BorderEncoding::utf8;
    const auto latin1_in = BorderEncoding::latin1;
    QTest::newRow("UTF-8 stays UTF-8")
        << "caf" + e_acute << utf8_in << QByteArray("caf\xc3\xa9") << 5;
    QTest::newRow("Latin-1 where it holds all") << "caf" + e_acute + "2" << latin1_in
                                                << QByteArray("caf\xe9"
                                                              "2")
                                                << 5;
    QTest::newRow("else UTF-8") << "caf" + e_acute + sun << latin1_in
                                << QByteArray("caf\xc3\xa9\xe6\x97\xa5") << 8;
    QTest::newRow("outside the BMP")
        << "/" + grin << utf8_in << QByteArray("/\xf0\x9f\x98\x80") << 5;
    // Fields never hold these; should one get through, it goes rather than turning into '?'.
    QTest::newRow("lone surrogate")
        << "a" + grin.left(1) + "b" << utf8_in << QByteArray("ab") << -1;
    QTest::newRow("NUL") << QString("a") + QChar(0) + "b" << latin1_in << QByteArray("ab") << -1;
}

void Core::written_encoding()
{
    QFETCH(QString, text);
    QFETCH(BorderEncoding, came_in);
    QFETCH(QByteArray, bytes);
    QFETCH(int, size);

    QCOMPARE(border_text::to_border_text(text, came_in), bytes);
    QCOMPARE(border_text::border_size(text, came_in), qsizetype(size));
}

void Core::fit_border_text_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<BorderEncoding>("came_in");
    QTest::addColumn<QString>("fitted");
    QTest::addColumn<int>("fitted_cursor");

    const auto utf8_in = BorderEncoding::utf8;
    const auto latin1_in = BorderEncoding::latin1;
    const QString a127(127, 'a');
    // clang-format off
    QTest::newRow("fits") << a127 + "b" << 3 << utf8_in << a127 + "b" << 3;
    QTest::newRow("ASCII cut at 128") << QString(130, 'a') << 130 << utf8_in << QString(128, 'a') << 128;
    QTest::newRow("2-byte character would end at 129") << a127 + e_acute << 128 << utf8_in << a127 << 127;
    QTest::newRow("3-byte character ends at 128") << QString(125, 'a') + sun << 126 << utf8_in << QString(125, 'a') + sun << 126;
    QTest::newRow("3-byte character would end at 129") << QString(126, 'a') + sun << 127 << utf8_in << QString(126, 'a') << 126;
    QTest::newRow("100 characters outside the BMP") << times(100, grin) << 200 << utf8_in << times(32, grin) << 64;
    QTest::newRow("half a pair") << a127 + grin.left(1) << 128 << utf8_in << a127 << 127;
    QTest::newRow("inserted in the middle") << QString(64, 'x') + sun + sun + QString(60, 'y') << 66 << utf8_in
                                            << QString(64, 'x') + sun + QString(60, 'y') << 65;
    QTest::newRow("Latin-1: 128 characters") << times(128, e_acute) << 128 << latin1_in << times(128, e_acute) << 128;
    QTest::newRow("Latin-1: 129 characters") << times(129, e_acute) << 129 << latin1_in << times(128, e_acute) << 128;
    QTest::newRow("Latin-1 turned UTF-8 does not fit") << times(100, e_acute) + sun << 101 << latin1_in
                                                       << times(100, e_acute) << 100;
    QTest::newRow("Latin-1 turned UTF-8 fits") << times(60, e_acute) + sun << 61 << latin1_in
                                               << times(60, e_acute) + sun << 61;
    QTest::newRow("too long after the cursor") << QString(200, 'a') << 0 << utf8_in << QString(128, 'a') << 128;
    // What shows as one character goes whole: a letter and its accent, a syllable's three jamo,
    // a hand and its skin tone.
    QTest::newRow("accent would end at 129") << a127 + "e" + acute << 129 << utf8_in << a127 << 127;
    QTest::newRow("jamo would end at 130") << QString(124, 'a') + jamo << 127 << utf8_in << QString(124, 'a') << 124;
    QTest::newRow("skin tone would end at 132") << QString(124, 'a') + thumb << 128 << utf8_in << QString(124, 'a') << 124;
    QTest::newRow("accented letter inserted in the middle") << QString(64, 'x') + sun + "e" + acute + QString(60, 'y') << 67 << utf8_in
                                                            << QString(64, 'x') + sun + QString(60, 'y') << 65;
    QTest::newRow("NUL ends a paste") << QString("ab") + QChar(0) + "cd" << 5 << utf8_in << QString("ab") << 2;
    // clang-format on
}

void Core::fit_border_text()
{
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QFETCH(BorderEncoding, came_in);
    QFETCH(QString, fitted);
    QFETCH(int, fitted_cursor);

    const border_text::FittedText result = border_text::fit_border_text(text, cursor, came_in, 128);
    QCOMPARE(result.text, fitted);
    QCOMPARE(result.cursor, qsizetype(fitted_cursor));
    const qsizetype size = border_text::border_size(result.text, came_in);
    QVERIFY(size >= 0 && size <= 128);
}

// Every way text gets into a path field of the dialog keeps it within 128 bytes, between whole
// characters.
void Core::field_limit_data()
{
    QTest::addColumn<FieldEdit>("edit");
    QTest::addColumn<QString>("shown");
    // A loaded value that the field shows a part of goes back whole while left alone
    // (field_bytes); every other text takes at most the field's 128 bytes.
    QTest::addColumn<bool>("loaded_whole");

    const QString full = QString(60, 'f') + times(20, sun) + QString(8, 'f'); // 128 bytes
    // clang-format off
    QTest::newRow("typed, 3-byte characters") << FieldEdit([](QLineEdit *field) { type_text(field, times(50, sun)); })
                                              << times(42, sun) << false;
    QTest::newRow("typed, outside the BMP") << FieldEdit([](QLineEdit *field) { type_text(field, times(40, grin)); })
                                            << times(32, grin) << false;
    QTest::newRow("typed into a full field") << FieldEdit([full](QLineEdit *field) {
        field->setText(full);
        field->setCursorPosition(10);
        type_text(field, "x" + e_acute + sun);
    }) << full << false;
    QTest::newRow("pasted, takes what fits") << FieldEdit([](QLineEdit *field) {
        type_text(field, "/srv/");
        QApplication::clipboard()->setText(times(100, grin));
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        type_text(field, "z");
    }) << "/srv/" + times(30, grin) + "z" << false;
    QTest::newRow("pasted over a selection") << FieldEdit([full](QLineEdit *field) {
        field->setText(full);
        field->setSelection(0, 60);
        QApplication::clipboard()->setText(times(30, e_acute));
        field->paste();
    }) << times(30, e_acute) + times(20, sun) + QString(8, 'f') << false;
    QTest::newRow("pasted, a letter and its accent") << FieldEdit([](QLineEdit *field) {
        field->setText(QString(126, 'f'));
        QApplication::clipboard()->setText("e" + acute);
        field->paste();
    }) << QString(126, 'f') << false;
    QTest::newRow("pasted, a letter and its accent after 127 bytes") << FieldEdit([](QLineEdit *field) {
        field->setText(QString(127, 'f'));
        QApplication::clipboard()->setText("e" + acute);
        field->paste();
    }) << QString(127, 'f') << false;
    QTest::newRow("set, 200 characters of 2 bytes") << FieldEdit([](QLineEdit *field) { field->setText(times(200, e_acute)); })
                                                    << times(64, e_acute) << false;
    QTest::newRow("set, half a pair at unit 128") << FieldEdit([](QLineEdit *field) { field->setText("a" + times(100, grin)); })
                                                  << "a" + times(31, grin) << false;
    QTest::newRow("loaded UTF-8") << FieldEdit([](QLineEdit *field) { BorderField::load(field, QByteArray(130, 'u').constData()); })
                                  << QString(128, 'u') << true;
    QTest::newRow("loaded Latin-1 holds 128 characters") << FieldEdit([](QLineEdit *field) {
        BorderField::load(field, QByteArray(200, '\xe9').constData());
    }) << times(128, e_acute) << true;
    QTest::newRow("chosen after Latin-1 counts in UTF-8") << FieldEdit([](QLineEdit *field) {
        BorderField::load(field, "/srv/caf\xe9");
        BorderField::set_text(field, times(100, e_acute));
    }) << times(64, e_acute) << false;
    // clang-format on
}

void Core::field_limit()
{
    QFETCH(FieldEdit, edit);
    QFETCH(QString, shown);
    QFETCH(bool, loaded_whole);

    Setup dialog(nullptr, "DSN Properties");
    dialog.show();
    auto field = child<QLineEdit>(&dialog, "schema_path");
    field->setFocus();
    edit(field);
    QCOMPARE(field->text(), shown);
    QCOMPARE(BorderField::bytes(field).size() <= 128, !loaded_whole);
}

void Core::field_bytes_data()
{
    QTest::addColumn<QByteArray>("loaded");
    QTest::addColumn<FieldEdit>("edit");
    QTest::addColumn<QByteArray>("bytes");

    const FieldEdit untouched = [](QLineEdit *) {};
    // clang-format off
    QTest::newRow("untouched Latin-1") << QByteArray("/srv/caf\xe9") << untouched << QByteArray("/srv/caf\xe9");
    QTest::newRow("untouched byte order mark") << QByteArray("\xef\xbb\xbf/x") << untouched << QByteArray("\xef\xbb\xbf/x");
    QTest::newRow("edited back to what it was") << QByteArray("/srv/caf\xe9") << FieldEdit([](QLineEdit *field) {
        type_text(field, "2");
        QTest::keyClick(field, Qt::Key_Backspace);
    }) << QByteArray("/srv/caf\xe9");
    QTest::newRow("Latin-1 edited") << QByteArray("/srv/caf\xe9") << FieldEdit([](QLineEdit *field) { type_text(field, e_acute); })
                                    << QByteArray("/srv/caf\xe9\xe9");
    QTest::newRow("Latin-1 edited beyond it") << QByteArray("/srv/caf\xe9") << FieldEdit([](QLineEdit *field) { type_text(field, sun); })
                                              << QByteArray("/srv/caf\xc3\xa9\xe6\x97\xa5");
    QTest::newRow("Latin-1 cut on loading, untouched") << QByteArray(130, '\xe9') << untouched << QByteArray(130, '\xe9');
    QTest::newRow("Latin-1 cut on loading, edited") << QByteArray(130, '\xe9') << FieldEdit([](QLineEdit *field) {
        field->end(false);
        QTest::keyClick(field, Qt::Key_Backspace);
    }) << QByteArray(127, '\xe9');
    QTest::newRow("Latin-1, then a chosen directory") << QByteArray("/srv/caf\xe9") << FieldEdit([](QLineEdit *field) {
        BorderField::set_text(field, "/srv/caf" + e_acute);
    }) << QByteArray("/srv/caf\xc3\xa9");
    QTest::newRow("empty") << QByteArray("") << untouched << QByteArray("");
    // clang-format on
}

void Core::field_bytes()
{
    QFETCH(QByteArray, loaded);
    QFETCH(FieldEdit, edit);
    QFETCH(QByteArray, bytes);

    Setup dialog(nullptr, "DSN Properties");
    auto field = child<QLineEdit>(&dialog, "data_path");
    BorderField::load(field, loaded.constData());
    edit(field);
    const QByteArray written = BorderField::bytes(field);
    QCOMPARE(written, bytes);
    QVERIFY(!written.isNull());
}

void Core::missing_installer_library()
{
    const odbc_installer::OdbcInstaller missing(
        {{"libqbzetext-no-such-installer.so.2", odbc_installer::ProfileRules::unixodbc}});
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
               "data_path = /" + QByteArray(253, 'x') + "\xe6\x97\xa5\xe6\x9c\xac\n" +
               "rs_path = /" + QByteArray(251, 'x') + "\xe6\x97\xa5\xe6\x9c\xac\n");
    file.close();
    qputenv("ODBCINI", QFile::encodeName(file.fileName()));
    qputenv("ODBCSYSINI", QFile::encodeName(profiles.path()));

    const odbc_installer::OdbcInstaller installer(
        {{"libqbzetext-no-such-installer.so.2", odbc_installer::ProfileRules::unixodbc},
         {"libodbcinst.so.2", odbc_installer::ProfileRules::unixodbc}});
    QVERIFY(installer.available());
    QCOMPARE(installer.read_odbc_ini("core", "sort_mem_size", "4"), std::string("96"));
    QCOMPARE(installer.read_odbc_ini("core", "rs_mem_size", "512"), std::string("512"));
    // An empty name is no section, not the file's first one.
    QCOMPARE(installer.read_odbc_ini("", "sort_mem_size", "4"), std::string("4"));
    // Whole, beyond the 255 bytes of a profile buffer, and again after a read into a shorter
    // buffer, which unixODBC keeps for a while.
    QCOMPARE(installer.read_odbc_ini("core", "schema_path", ""), "/" + std::string(300, 'x'));
    using ProfileRead =
        int (*)(const char *, const char *, const char *, char *, int, const char *);
    const auto host_read = reinterpret_cast<ProfileRead>(
        QLibrary::resolve(QStringLiteral("libodbcinst.so.2"), "SQLGetPrivateProfileString"));
    QVERIFY(host_read);
    std::array<char, 256> short_buffer{};
    host_read("core", "data_path", "", short_buffer.data(), int(short_buffer.size()), "ODBC.INI");
    QCOMPARE(std::strlen(short_buffer.data()), std::size_t(255));
    QCOMPARE(installer.read_odbc_ini("core", "data_path", ""),
             "/" + std::string(253, 'x') + "\xe6\x97\xa5\xe6\x9c\xac");
}

void Core::loading_data()
{
    QTest::addColumn<Attributes>("attributes");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QList<int>>("numbers");

    const QString here = QString::fromStdString(os::current_directory());
    const QString working = QString::fromStdString(os::default_working_path());
    QTest::newRow("new data source: nothing read")
        << Attributes{{"schema_path", "/ignored"}, {"sort_mem_size", "64"}}
        << QStringList{here, here, working, working, working} << QList<int>{4, 512};
    QTest::newRow("the section, then the defaults")
        << Attributes{{"DSN", "loaded"}} << QStringList{"/file/schema", "", "/file/sort", "", ""}
        << QList<int>{96, 512};
    QTest::newRow("the list before the section, an empty entry too")
        << Attributes{{"DSN", "loaded"},
                      {"schema_path", ""},
                      {"rs_path", "/host/rs"},
                      {"sort_mem_size", "12abc"}}
        << QStringList{"", "", "/file/sort", "/host/rs", ""} << QList<int>{12, 512};
    QTest::newRow("a section the file lacks")
        << Attributes{{"DSN", "absent"}} << QStringList{"", "", "", "", ""} << QList<int>{4, 512};
}

void Core::loading()
{
    QFETCH(Attributes, attributes);
    QFETCH(QStringList, paths);
    QFETCH(QList<int>, numbers);

    QTemporaryDir profiles;
    QFile file(profiles.filePath("odbc.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[loaded]\nschema_path = /file/schema\nsort_path = /file/sort\n"
               "sort_mem_size = 96\n");
    file.close();
    qputenv("ODBCINI", QFile::encodeName(file.fileName()));
    qputenv("ODBCSYSINI", QFile::encodeName(profiles.path()));
    const odbc_installer::OdbcInstaller installer(
        {{"libodbcinst.so.2", odbc_installer::ProfileRules::unixodbc}});
    QVERIFY(installer.available());

    const AttributeList list(attributes);
    const settings::Values values = settings::load(list.handle(), installer);
    QStringList loaded;
    QList<int> loaded_numbers;
    for (std::size_t row = 0; row < settings::setting_count; ++row) {
        if (settings::all_settings[row].kind == settings::Kind::number)
            loaded_numbers << values[row].number;
        else
            loaded << QString::fromStdString(values[row].path);
    }
    QCOMPARE(loaded, paths);
    QCOMPARE(loaded_numbers, numbers);
}

QTEST_MAIN(Core)
#include "tst_core.moc"
