#include "discarded_qt_settings.h"

#include <QFileInfo>
#include <QSettings>

namespace {

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
constexpr bool native_format_is_a_file = true;
#else
constexpr bool native_format_is_a_file = false;
#endif

// No folder can be made below a device file, so a write there fails before it reaches a disk.
const QString nowhere = QStringLiteral("/dev/null/discarded");

// The folder that Qt's user-scope settings live in now: the user's configuration folder, or
// wherever the host has pointed them.
QString current_user_folder()
{
    const QSettings probe(QSettings::NativeFormat, QSettings::UserScope,
                          QStringLiteral("QtProject"));
    return QFileInfo(probe.fileName()).path();
}

} // namespace

DiscardedQtSettings::DiscardedQtSettings()
{
    if (!native_format_is_a_file)
        return;
    user_folder = current_user_folder();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
}

DiscardedQtSettings::~DiscardedQtSettings()
{
    if (!native_format_is_a_file)
        return;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, user_folder);
}
