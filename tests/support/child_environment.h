// The environment for a child process: this one's, changed by NAME=value (set) and NAME
// (remove) entries, applied in order.
#pragma once

#include <QProcessEnvironment>
#include <QStringList>

inline QProcessEnvironment child_environment(const QStringList &changes)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &change : changes) {
        const auto equals = change.indexOf(QLatin1Char('='));
        if (equals < 0)
            environment.remove(change);
        else
            environment.insert(change.left(equals), change.mid(equals + 1));
    }
    return environment;
}
