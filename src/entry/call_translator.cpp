#include "entry/call_translator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>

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

namespace {

// Read once: the user's language and the built-in catalogues stay the same while the process
// runs. Null when the dialog speaks English.
QTranslator *user_catalogue()
{
    static QTranslator translator;
    static const bool loaded = load_catalogue(translator, QLocale::system().uiLanguages());
    return loaded ? &translator : nullptr;
}

} // namespace

CallTranslator::CallTranslator() : translator_(user_catalogue())
{
    if (translator_)
        installed_ = QCoreApplication::installTranslator(translator_);
}

CallTranslator::~CallTranslator()
{
    if (installed_)
        QCoreApplication::removeTranslator(translator_);
}
