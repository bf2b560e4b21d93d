// The second real user that tests act as, beside root (support/second_user.sh makes it):
// SECOND_USER_SCRIPT names that script.
#pragma once

#include <QProcess>
#include <QStringList>

#include <optional>

#include <sys/types.h>

struct SecondUser
{
    uid_t uid;
    gid_t gid;
    // setpriv's arguments that run a command as this user, in its group alone.
    QStringList setpriv() const
    {
        return {QStringLiteral("--reuid=%1").arg(uid), QStringLiteral("--regid=%1").arg(gid),
                QStringLiteral("--clear-groups"), QStringLiteral("--")};
    }
};

// The user, made if it is missing; nothing when this process is not root.
inline std::optional<SecondUser> second_user()
{
    QProcess script;
    script.start(QStringLiteral(SECOND_USER_SCRIPT), {});
    if (!script.waitForFinished(60000) || script.exitStatus() != QProcess::NormalExit ||
        script.exitCode() != 0)
        return std::nullopt;
    const QList<QByteArray> ids = script.readAllStandardOutput().trimmed().split(' ');
    bool uid_read = false;
    bool gid_read = false;
    const SecondUser user{ids.value(0).toUInt(&uid_read), ids.value(1).toUInt(&gid_read)};
    if (!uid_read || !gid_read)
        return std::nullopt;
    return user;
}
