#include "call_translator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>

#ifdef Q_OS_WIN
#include "os/module_folder_win.h"
#endif

#include <map>
#include <memory>

bool load_catalogue(QTranslator &translator, const QStringList &languages, const QString &directory)
{
    const QDir folder(directory);
    for (const QString &language : languages) {
        const QLocale locale(language);
        // "C" and names Qt does not know say nothing about the language; the next one may.
        if (locale.language() == QLocale::C)
            continue;
        // The source texts are English.
        if (locale.language() == QLocale::English)
            return false;
        const QString code = QLocale::languageToCode(locale.language());
        const QString file = folder.filePath(QStringLiteral("qbzetext_%1.qm").arg(code));
        if (!QFile::exists(file))
            continue;
        // A catalogue that does not load leaves the texts English, not a further language.
        return translator.load(file) && !translator.isEmpty();
    }
    return false;
}

QString qt_catalogue_folder()
{
#ifdef Q_OS_WIN
    return QDir(QString::fromStdWString(os::this_module_folder()))
        .filePath(QStringLiteral("translations"));
#else
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
}

bool load_qt_catalogue(QTranslator &translator, const QString &language, const QString &folder)
{
    // qtbase alone: the widgets the dialogs use take their texts from it, and qt_de.qm would
    // pull in the catalogues of every other Qt module installed.
    const QString file = QDir(folder).filePath(QStringLiteral("qtbase_%1.qm").arg(language));
    return QFile::exists(file) && translator.load(file) && !translator.isEmpty();
}

bool host_speaks_qt_like(const QTranslator &qt_catalogue)
{
    // Texts the dialogs show from Qt, none spelt alike in English, German and French. A host's
    // catalogue of another Qt version may word one of them otherwise: one alike tells the
    // language.
    static const struct
    {
        const char *context;
        const char *text;
    } probes[] = {{"QFileDialog", "Look in:"},
                  {"QFileDialog", "Directory:"},
                  {"QLineEdit", "&Undo"},
                  {"QLineEdit", "Select All"}};
    for (const auto &probe : probes) {
        const QString ours = qt_catalogue.translate(probe.context, probe.text);
        if (ours.isEmpty() || ours == QLatin1String(probe.text))
            continue;
        if (QCoreApplication::translate(probe.context, probe.text) == ours)
            return true;
    }
    return false;
}

namespace {

#ifndef Q_OS_WIN
// Qt takes LANGUAGE first whatever the locale; gettext, and so the rest of the system, ignores it
// while messages are in the C locale: LC_ALL, else LC_MESSAGES, else LANG (the first one set and
// not empty) is "C" or glibc's other name of it, "POSIX", or none is set. C.UTF-8 is a locale of
// its own there, in which LANGUAGE counts.
bool messages_in_c_locale()
{
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QByteArray name = qgetenv(variable);
        if (!name.isEmpty())
            return name == "C" || name == "POSIX";
    }
    return true;
}
#endif

// The user's languages as QLocale::uiLanguages() gives them; none, and so English, where gettext
// would ignore LANGUAGE. Windows gives the user's languages itself.
QStringList user_languages()
{
#ifndef Q_OS_WIN
    if (messages_in_c_locale())
        return {};
#endif
    return QLocale::system().uiLanguages();
}

// Read once: the user's language and the catalogues stay the same while the process runs.
struct UserCatalogues
{
    QTranslator own;
    QTranslator qt;
    bool own_loaded = false;
    bool qt_loaded = false;
};

UserCatalogues &user_catalogues(const QString &catalogues)
{
    // One entry for each library's folder of catalogues.
    static std::map<QString, std::unique_ptr<UserCatalogues>> read;
    std::unique_ptr<UserCatalogues> &entry = read[catalogues];
    if (!entry) {
        entry = std::make_unique<UserCatalogues>();
        entry->own_loaded = load_catalogue(entry->own, user_languages(), catalogues);
        // Qt's texts in the language the dialog speaks, and English where it speaks English.
        if (entry->own_loaded) {
            const QLocale::Language language = QLocale(entry->own.language()).language();
            entry->qt_loaded = load_qt_catalogue(entry->qt, QLocale::languageToCode(language));
        }
    }
    return *entry;
}

} // namespace

CallTranslator::CallTranslator(const QString &catalogues)
{
    UserCatalogues &read = user_catalogues(catalogues);
    if (!read.own_loaded)
        return;
    // Asked on each call: the host may install or remove its own between calls. The translator
    // installed last is asked first: the extension's catalogue, then Qt's, then the host's.
    if (read.qt_loaded && !host_speaks_qt_like(read.qt) &&
        QCoreApplication::installTranslator(&read.qt))
        installed_qt_ = &read.qt;
    if (QCoreApplication::installTranslator(&read.own))
        installed_ = &read.own;
}

CallTranslator::~CallTranslator()
{
    if (installed_)
        QCoreApplication::removeTranslator(installed_);
    if (installed_qt_)
        QCoreApplication::removeTranslator(installed_qt_);
}
