// Which catalogue the extension picks for a list of the user's languages, and that a missing or
// broken one, its own or Qt's, leaves the texts English.
#include "toolkit/call_translator.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTest>

class Catalogues : public QObject
{
    Q_OBJECT

private slots:
    void choice_data();
    void choice();
    void broken_catalogue_data();
    void broken_catalogue();
    void qt_catalogue_data();
    void qt_catalogue();
};

namespace {

// How the loaded catalogue says "Cancel"; English when none was loaded.
QString cancel_in(const QTranslator &translator)
{
    const QString text = translator.translate("Setup", "Cancel");
    return text.isEmpty() ? QStringLiteral("Cancel") : text;
}

QByteArray built_in(const char *name)
{
    QFile file(QString::fromLatin1(built_in_catalogues) + QLatin1Char('/') + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void Catalogues::choice_data()
{
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<QString>("cancel");

    // Lists as QLocale::uiLanguages() gives them for the environment in the row's name.
    // clang-format off
    QTest::newRow("nothing set") << QStringList{} << "Cancel";
    QTest::newRow("LANG=C") << QStringList{"C"} << "Cancel";
    QTest::newRow("LANG=en_US") << QStringList{"en-US", "en-Latn-US", "en"} << "Cancel";
    QTest::newRow("LANGUAGE=en:de") << QStringList{"en", "en-Latn-US", "en-US", "de", "de-Latn-DE", "de-DE"} << "Cancel";
    QTest::newRow("LANG=de_DE") << QStringList{"de-DE", "de-Latn-DE", "de"} << "Abbrechen";
    QTest::newRow("LANG=de_CH") << QStringList{"de-CH", "de-Latn-CH"} << "Abbrechen";
    QTest::newRow("LANG=fr_CA") << QStringList{"fr-CA", "fr-Latn-CA"} << "Annuler";
    QTest::newRow("LANGUAGE=fr:de") << QStringList{"fr", "fr-Latn-FR", "fr-FR", "de"} << "Annuler";
    QTest::newRow("LANGUAGE=ja:de") << QStringList{"ja", "ja-Jpan-JP", "ja-JP", "de"} << "Abbrechen";
    QTest::newRow("LANGUAGE=xx:fr") << QStringList{"xx", "C", "fr", "fr-Latn-FR", "fr-FR"} << "Annuler";
    QTest::newRow("LANGUAGE=ja") << QStringList{"ja", "ja-Jpan-JP", "ja-JP"} << "Cancel";
    QTest::newRow("garbage") << QStringList{"", "-", "__", "de-!"} << "Abbrechen";
    // clang-format on
}

void Catalogues::choice()
{
    QFETCH(QStringList, languages);
    QFETCH(QString, cancel);
    QTranslator translator;
    const bool loaded = load_catalogue(translator, languages);
    QCOMPARE(loaded, cancel != QLatin1String("Cancel"));
    QCOMPARE(translator.isEmpty(), !loaded);
    QCOMPARE(cancel_in(translator), cancel);
}

void Catalogues::broken_catalogue_data()
{
    QTest::addColumn<QByteArray>("content");

    const QByteArray german = built_in("qbzetext_de.qm");
    QVERIFY(german.size() > 100);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not a catalogue") << QByteArray("Abbrechen\nAnnuler\n").repeated(20);
    QTest::newRow("header only") << german.left(16);
    QTest::newRow("cut short") << german.left(german.size() / 2);
    QByteArray wrong_lengths = german;
    // Every length field of every block claims more than the file holds.
    for (qsizetype at = 17; at + 4 <= wrong_lengths.size(); at += 64)
        wrong_lengths.replace(at, 4, "\x7f\xff\xff\xff", 4);
    QTest::newRow("lengths beyond the end") << wrong_lengths;
    QTest::newRow("a directory") << QByteArray("<directory>");
}

// A German catalogue that cannot be read gives English, not the next language of the list.
void Catalogues::broken_catalogue()
{
    QFETCH(QByteArray, content);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString german = folder.filePath(QStringLiteral("qbzetext_de.qm"));
    if (content == "<directory>") {
        QVERIFY(QDir().mkdir(german));
    } else {
        QFile file(german);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QFile french(folder.filePath(QStringLiteral("qbzetext_fr.qm")));
    QVERIFY(french.open(QIODevice::WriteOnly));
    french.write(built_in("qbzetext_fr.qm"));
    french.close();

    QTranslator translator;
    const bool loaded = load_catalogue(translator, {"de-DE", "de", "fr"}, folder.path());
    // A cut catalogue may still hold the texts before the cut; what it gives must be German
    // or English, never French and never empty.
    const QString cancel = cancel_in(translator);
    QVERIFY2(cancel == QLatin1String("Cancel") || cancel == QLatin1String("Abbrechen"),
             qPrintable(cancel));
    if (!loaded)
        QCOMPARE(cancel, QStringLiteral("Cancel"));
}

void Catalogues::qt_catalogue_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("look_in");

    QFile german(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_de.qm");
    QVERIFY2(german.open(QIODevice::ReadOnly), "no Qt catalogues (package qt6-translations-l10n)");
    const QByteArray qt_german = german.readAll();
    QTest::newRow("German, Qt's own folder") << "de" << QByteArray("<Qt's>") << "Suchen in:";
    QTest::newRow("French, Qt's own folder") << "fr" << QByteArray("<Qt's>") << "Voir dans :";
    QTest::newRow("German, a copy") << "de" << qt_german << "Suchen in:";
    QTest::newRow("missing") << "de" << QByteArray("<none>") << "Look in:";
    QTest::newRow("another language's only") << "fr" << qt_german << "Look in:";
    QTest::newRow("empty") << "de" << QByteArray() << "Look in:";
    QTest::newRow("not a catalogue")
        << "de" << QByteArray("Suchen in:\n").repeated(20) << "Look in:";
    QTest::newRow("a directory") << "de" << QByteArray("<directory>") << "Look in:";
}

// Qt's catalogue for the dialog's language, from Qt's folder or another; where there is none,
// or none that reads, Qt's texts stay English and nothing fails.
void Catalogues::qt_catalogue()
{
    QFETCH(QString, language);
    QFETCH(QByteArray, content);
    QFETCH(QString, look_in);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QString from = folder.path();
    const QString file = folder.filePath(QStringLiteral("qtbase_de.qm"));
    if (content == "<Qt's>") {
        from = qt_catalogue_folder();
    } else if (content == "<directory>") {
        QVERIFY(QDir().mkdir(file));
    } else if (content != "<none>") {
        QFile written(file);
        QVERIFY(written.open(QIODevice::WriteOnly));
        written.write(content);
    }
    QTranslator translator;
    const bool loaded = load_qt_catalogue(translator, language, from);
    QCOMPARE(loaded, look_in != QLatin1String("Look in:"));
    QCOMPARE(translator.isEmpty(), !loaded);
    const QString shown = translator.translate("QFileDialog", "Look in:");
    QCOMPARE(shown.isEmpty() ? QStringLiteral("Look in:") : shown, look_in);
}

QTEST_GUILESS_MAIN(Catalogues)
#include "tst_catalogues.moc"
