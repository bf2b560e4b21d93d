// The dialog's texts in the user's language, for one call only: the extension's own, the setup
// library's prompt's, and Qt's own texts in their widgets (the directory picker, a field's
// context menu, the tab bar's scroll buttons).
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

// Where Qt's own catalogues (qtbase_de.qm, ...) are: Qt's translations folder; on Windows, where
// Qt's folder is the build machine's, translations/ beside this library.
QString qt_catalogue_folder();

// Loads Qt's own catalogue for language ("de", "fr"): false when folder has none or it cannot be
// read, and Qt's texts stay English.
bool load_qt_catalogue(QTranslator &translator, const QString &language,
                       const QString &folder = qt_catalogue_folder());

// Whether the application's translators already give Qt's texts as qt_catalogue does: the host
// installed Qt's catalogue of that language itself.
bool host_speaks_qt_like(const QTranslator &qt_catalogue);

// Installs, while it lives, the catalogue in catalogues of the user's language
// (QLocale::system()'s, with LANGUAGE ignored where gettext ignores it: while LC_ALL, else
// LC_MESSAGES, else LANG is C or POSIX, or none is set), and Qt's own catalogue of that language
// where the host has none of its own, in front of the application's other translators, which
// stay installed and in their order. The catalogues are read on the first call and kept: reading
// them is a good part of a call's time to show.
class CallTranslator
{
public:
    explicit CallTranslator(const QString &catalogues = QString::fromLatin1(built_in_catalogues));
    ~CallTranslator();
    CallTranslator(const CallTranslator &) = delete;
    CallTranslator &operator=(const CallTranslator &) = delete;

private:
    // The extension's catalogue and Qt's; null where one was not installed.
    QTranslator *installed_ = nullptr;
    QTranslator *installed_qt_ = nullptr;
};
