// A folder of a test's own for dsn-setup's runs: their working folder, their odbc.ini files, the
// installer's system folder and a runtime folder, so that no run reads the machine's files or
// another test's.
#pragma once

#include "child_environment.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// What a dsn-setup run ended with.
struct Run
{
    int exit_code;
    QByteArray out;
    QByteArray err;
};

// The end of a run that must end within a minute and not by a signal; the test process ends
// otherwise.
inline Run finish(QProcess &process)
{
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        qFatal("dsn-setup did not finish normally: %s", process.readAllStandardError().constData());
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

class DsnSetupWork
{
public:
    // Makes the system and runtime folders; false when they or the folder cannot be made.
    bool make()
    {
        const QDir folder(folder_.path());
        return folder_.isValid() && folder.mkpath("runtime") && folder.mkpath("system") &&
               QFile::setPermissions(filePath("runtime"), QFileDevice::ReadOwner |
                                                              QFileDevice::WriteOwner |
                                                              QFileDevice::ExeOwner);
    }
    QString path() const { return folder_.path(); }
    QString filePath(const QString &name) const { return folder_.filePath(name); }

    // What the ODBC installer reads for odbc_ini: it and this folder's system files.
    QStringList installer_changes(const QString &odbc_ini) const
    {
        return {"ODBCINI=" + odbc_ini, "ODBCSYSINI=" + filePath("system")};
    }
    // dsn-setup's environment for odbc_ini: the installer's, this folder's runtime folder and
    // the platform Qt chooses itself; then changes, as child_environment takes them.
    QProcessEnvironment environment(const QString &odbc_ini, const QStringList &changes = {}) const
    {
        return child_environment(
            installer_changes(odbc_ini) +
            QStringList{"XDG_RUNTIME_DIR=" + filePath("runtime"), "QT_QPA_PLATFORM"} + changes);
    }
    // The same for a run under a tracer, where LeakSanitizer cannot run.
    QProcessEnvironment traced_environment(const QString &odbc_ini) const
    {
        const QString asan = qEnvironmentVariable("ASAN_OPTIONS");
        return environment(
            odbc_ini, {"ASAN_OPTIONS=" + asan + (asan.isEmpty() ? "" : ":") + "detect_leaks=0"});
    }

private:
    QTemporaryDir folder_;
};
