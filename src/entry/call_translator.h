// The dialog's texts in the user's language, for one call only.
#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>

// The compiled catalogues, built into the library as resources.
inline constexpr char built_in_catalogues[] = ":/qbzetext/translations";

// Loads the catalogue ("qbzetext_de.qm", ...) of the first of languages, given as
// QLocale::uiLanguages() names them, that the extension speaks. An English language before it
// means English: false, as when none has a catalogue or the catalogue cannot be read.
bool load_catalogue(QTranslator &translator, const QStringList &languages,
                    const QString &directory = QString::fromLatin1(built_in_catalogues));

// Installs the catalogue of the user's language (QLocale::system()) while it lives, in front of
// the application's other translators, which stay installed and in their order. The catalogue
// is read on the first call and kept: reading it costs each call about 5% of its time to show.
class CallTranslator
{
public:
    CallTranslator();
    ~CallTranslator();
    CallTranslator(const CallTranslator &) = delete;
    CallTranslator &operator=(const CallTranslator &) = delete;

private:
    QTranslator *const translator_;
    bool installed_ = false;
};
