// What OK hands to the host: the ten pairs from what the dialog shows.
#include "support/extension_host.h"
#include "support/modal_driver.h"
#include "support/setup_fields.h"
#include "support/typing.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

using Edit = std::function<void(QWidget *)>;

QList<QByteArray> press_ok_after(const Extension &extension, const Attributes &attributes,
                                 const Edit &edit)
{
    when_setup_shown([&](QWidget *dialog) {
        edit(dialog);
        click_button(dialog, QStringLiteral("OK"));
    });
    const Outcome outcome = call_extension(extension, attributes);
    if (outcome.result != 0)
        qFatal("OK must return 0");
    return outcome.pairs;
}

void set_text(QWidget *dialog, const char *field, const QString &text)
{
    child<QLineEdit>(dialog, field)->setText(text);
}

} // namespace

Q_DECLARE_METATYPE(Edit)

class Saving : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void untouched_new_data_source();
    void edited_values_data();
    void edited_values();
    void typed_text();
    void border_bytes_data();
    void border_bytes();
    void cut_value_says_so();
    void numbers_in_every_locale_data();
    void numbers_in_every_locale();
    void cleanup();

private:
    Extension extension;
    QTemporaryDir work;
    const QLocale start_locale;
};

void Saving::cleanup()
{
    QLocale::setDefault(start_locale);
}

void Saving::initTestCase()
{
    QVERIFY(work.isValid());
    qputenv("TMPDIR", QFile::encodeName(work.path()));
    QVERIFY(QDir::setCurrent(work.path()));
}

void Saving::untouched_new_data_source()
{
    const QByteArray here = QFile::encodeName(QDir::currentPath());
    const QByteArray temp = QFile::encodeName(QDir::tempPath());
    const auto pairs = press_ok_after(extension, {}, [](QWidget *) {});
    QCOMPARE(pairs, QList<QByteArray>({
                        "SCHEMA_PATH=" + here,
                        "DATA_PATH=" + here,
                        "SORT_PATH=" + temp,
                        "RS_PATH=" + temp,
                        "BLOB_PATH=" + temp,
                        "SORT_MEM_SIZE=4",
                        "RS_MEM_SIZE=512",
                        "SQITARGET1=SCHEMA_PATH=" + here + ";DATA_PATH=" + here + ";",
                        "SQIDRIVER1=zetodbc_sqi.dll",
                        "SQICOUNT=1",
                    }));
}

void Saving::edited_values_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QList<QByteArray>>("expected");

    const QList<QByteArray> tail = {"SQIDRIVER1=zetodbc_sqi.dll", "SQICOUNT=1"};
    QTest::newRow("all empty") << Edit([](QWidget *dialog) {
        for (auto name : path_field_names)
            set_text(dialog, name, QString());
    })
                               << (QList<QByteArray>{"SCHEMA_PATH=", "DATA_PATH=", "SORT_PATH=",
                                                     "RS_PATH=", "BLOB_PATH=", "SORT_MEM_SIZE=4",
                                                     "RS_MEM_SIZE=512",
                                                     "SQITARGET1=SCHEMA_PATH=;DATA_PATH=;"} +
                                   tail);
    QTest::newRow("maximum numbers, separators copied")
        << Edit([](QWidget *dialog) {
               set_text(dialog, "schema_path", "/srv/a;b=c");
               set_text(dialog, "data_path", "/srv/d");
               child<QSpinBox>(dialog, "sort_spin")->setValue(64000);
               child<QSpinBox>(dialog, "rs_spin")->setValue(32000);
           })
        << (QList<QByteArray>{"SCHEMA_PATH=/srv/a;b=c", "DATA_PATH=/srv/d", "SORT_PATH=",
                              "RS_PATH=", "BLOB_PATH=", "SORT_MEM_SIZE=64000", "RS_MEM_SIZE=32000",
                              "SQITARGET1=SCHEMA_PATH=/srv/a;b=c;DATA_PATH=/srv/d;"} +
            tail);
    QTest::newRow("UTF-8 path")
        << Edit([](QWidget *dialog) {
               set_text(dialog, "schema_path", QString::fromUtf8("/data/\xe6\x97\xa5\xe6\x9c\xac"));
               set_text(dialog, "blob_path", QString::fromUtf8("/tmp/caf\xc3\xa9"));
           })
        << (QList<QByteArray>{"SCHEMA_PATH=/data/\xe6\x97\xa5\xe6\x9c\xac",
                              "DATA_PATH=", "SORT_PATH=", "RS_PATH=", "BLOB_PATH=/tmp/caf\xc3\xa9",
                              "SORT_MEM_SIZE=4", "RS_MEM_SIZE=512",
                              "SQITARGET1=SCHEMA_PATH=/data/\xe6\x97\xa5\xe6\x9c\xac;DATA_PATH=;"} +
            tail);
    QTest::newRow("200 characters keep 128")
        << Edit(
               [](QWidget *dialog) { set_text(dialog, "rs_path", QString(200, QLatin1Char('r'))); })
        << (QList<QByteArray>{"SCHEMA_PATH=", "DATA_PATH=", "SORT_PATH=",
                              "RS_PATH=" + QByteArray(128, 'r'), "BLOB_PATH=", "SORT_MEM_SIZE=4",
                              "RS_MEM_SIZE=512", "SQITARGET1=SCHEMA_PATH=;DATA_PATH=;"} +
            tail);
}

void Saving::edited_values()
{
    QFETCH(Edit, edit);
    QFETCH(QList<QByteArray>, expected);
    // An existing data source with no section: every field starts empty.
    QCOMPARE(press_ok_after(extension, {{"DSN", "saving"}}, edit), expected);
}

void Saving::typed_text()
{
    const auto pairs = press_ok_after(extension, {{"DSN", "typed"}}, [](QWidget *dialog) {
        auto field = child<QLineEdit>(dialog, "data_path");
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("/srv/typed"));
        child<QTabWidget>(dialog, "tab")->setCurrentIndex(1);
        auto spin = child<QSpinBox>(dialog, "sort_spin");
        spin->setFocus();
        QTest::keyClick(spin, Qt::Key_Up);
        QTest::keyClick(spin, Qt::Key_Up);
    });
    QCOMPARE(pairs.at(1), QByteArray("DATA_PATH=/srv/typed"));
    QCOMPARE(pairs.at(5), QByteArray("SORT_MEM_SIZE=12"));
    QCOMPARE(pairs.at(7), QByteArray("SQITARGET1=SCHEMA_PATH=;DATA_PATH=/srv/typed;"));
}

void Saving::border_bytes_data()
{
    QTest::addColumn<Attributes>("attributes");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QByteArray>("schema_path");
    QTest::addColumn<QByteArray>("data_path");

    const Edit untouched = [](QWidget *) {};
    const QByteArray sun = "\xe6\x97\xa5";
    const QByteArray grin = "\xf0\x9f\x98\x80";
    // clang-format off
    QTest::newRow("Latin-1 untouched") << Attributes{{"DSN", "bytes"}, {"schema_path", "/srv/caf\xe9"}}
        << untouched << QByteArray("/srv/caf\xe9") << QByteArray();
    QTest::newRow("Latin-1 typed into") << Attributes{{"DSN", "bytes"}, {"schema_path", "/srv/caf\xe9"}}
        << Edit([](QWidget *dialog) {
               auto field = child<QLineEdit>(dialog, "schema_path");
               field->setFocus();
               field->end(false);
               type_text(field, QString::fromUtf8("/\xc3\xa9t\xc3\xa9"));
           })
        << QByteArray("/srv/caf\xe9/\xe9t\xe9") << QByteArray();
    // A value longer than the field shows goes back whole while it is left alone; once edited,
    // what the field holds is what goes.
    const Edit shorten_both = [](QWidget *dialog) {
        for (const char *name : {"schema_path", "data_path"}) {
            auto field = child<QLineEdit>(dialog, name);
            field->setFocus();
            field->end(false);
            QTest::keyClick(field, Qt::Key_Backspace);
        }
    };
    QTest::newRow("long ASCII paths untouched") << Attributes{{"DSN", "bytes"}, {"schema_path", QByteArray(200, 's')}, {"data_path", QByteArray(129, 'd')}}
        << untouched << QByteArray(200, 's') << QByteArray(129, 'd');
    QTest::newRow("long ASCII paths edited") << Attributes{{"DSN", "bytes"}, {"schema_path", QByteArray(200, 's')}, {"data_path", QByteArray(129, 'd')}}
        << shorten_both << QByteArray(127, 's') << QByteArray(127, 'd');
    QTest::newRow("long UTF-8 and Latin-1 paths untouched") << Attributes{{"DSN", "bytes"}, {"schema_path", sun.repeated(100)}, {"data_path", QByteArray(130, '\xe9')}}
        << untouched << sun.repeated(100) << QByteArray(130, '\xe9');
    QTest::newRow("long UTF-8 and Latin-1 paths edited") << Attributes{{"DSN", "bytes"}, {"schema_path", sun.repeated(100)}, {"data_path", QByteArray(130, '\xe9')}}
        << shorten_both << sun.repeated(41) << QByteArray(127, '\xe9');
    QTest::newRow("outside the BMP edited") << Attributes{{"DSN", "bytes"}, {"schema_path", "/srv/s"}, {"data_path", grin.repeated(100)}}
        << shorten_both << QByteArray("/srv/") << grin.repeated(31);
    // clang-format on
}

// What a host gets: each value whole characters of the encoding it came in, at most 128 bytes a
// path where the user edited it, and the target string built from the same bytes.
void Saving::border_bytes()
{
    QFETCH(Attributes, attributes);
    QFETCH(Edit, edit);
    QFETCH(QByteArray, schema_path);
    QFETCH(QByteArray, data_path);

    const auto pairs = press_ok_after(extension, attributes, edit);
    QCOMPARE(pairs.at(0), "SCHEMA_PATH=" + schema_path);
    QCOMPARE(pairs.at(1), "DATA_PATH=" + data_path);
    const QByteArray target = pairs.at(7).mid(int(qstrlen("SQITARGET1=")));
    QCOMPARE(target, "SCHEMA_PATH=" + schema_path + ";DATA_PATH=" + data_path + ";");
}

// A field that shows only a part of its value says so, until the user edits it.
void Saving::cut_value_says_so()
{
    const Attributes attributes{
        {"DSN", "cut"}, {"schema_path", QByteArray(200, 's')}, {"data_path", "/srv/d"}};
    press_ok_after(extension, attributes, [](QWidget *dialog) {
        const auto note = [dialog](const char *name) {
            const auto actions = child<QLineEdit>(dialog, name)->actions();
            return actions.size() == 1 && actions.first()->isVisible() ? actions.first()->toolTip()
                                                                       : QString();
        };
        QVERIFY(note("schema_path").contains(QStringLiteral("longer than this field shows")));
        QVERIFY(note("data_path").isEmpty());
        auto field = child<QLineEdit>(dialog, "schema_path");
        field->setFocus();
        field->end(false);
        QTest::keyClick(field, Qt::Key_Backspace);
        QVERIFY(note("schema_path").isEmpty());
    });
}

void Saving::numbers_in_every_locale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("own_digits");

    QTest::newRow("C") << "C" << false;
    QTest::newRow("German") << "de_DE" << false;
    for (const char *name : {"ar_EG", "fa_IR", "bn_BD", "my_MM", "mr_IN"})
        QTest::newRow(name) << name << true;
}

// The spin boxes show their numbers in the user's locale; the pairs carry them in plain decimal,
// whether set or typed in the locale's own digits. 60789 and 12345 hold every digit.
void Saving::numbers_in_every_locale()
{
    QFETCH(QString, locale);
    QFETCH(bool, own_digits);
    QLocale user(locale);
    QLocale::setDefault(user);
    // As a spin box shows its number.
    user.setNumberOptions(QLocale::OmitGroupSeparator);

    QString sort_shown;
    const auto pairs = press_ok_after(extension, {{"DSN", "locale"}}, [&](QWidget *dialog) {
        child<QTabWidget>(dialog, "tab")->setCurrentIndex(1);
        auto sort = child<QSpinBox>(dialog, "sort_spin");
        sort->setValue(60789);
        sort_shown = sort->text();
        auto rs = child<QSpinBox>(dialog, "rs_spin");
        rs->setFocus();
        rs->selectAll();
        type_text(rs, user.toString(12345));
    });
    QCOMPARE(sort_shown, user.toString(60789) + " Kb");
    QCOMPARE(sort_shown.contains(QRegularExpression("[0-9]")), !own_digits);
    QCOMPARE(pairs.at(5), QByteArray("SORT_MEM_SIZE=60789"));
    QCOMPARE(pairs.at(6), QByteArray("RS_MEM_SIZE=12345"));
}

QTEST_MAIN(Saving)
#include "tst_saving.moc"
