#include "support/display_servers.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace {

void stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

} // namespace

XServer::XServer()
{
    // -displayfd: the server picks a free display and writes its number there. -noreset: a bare
    // server resets when its last client leaves (as a display probe does) and refuses
    // connections meanwhile.
    server_.setStandardErrorFile(QProcess::nullDevice());
    server_.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-nolisten", "tcp", "-noreset",
                                           "-screen", "0", "1024x768x24"});
    server_.waitForStarted();
    QElapsedTimer waited;
    waited.start();
    QByteArray number;
    while (!number.contains('\n') && waited.elapsed() < 10000 &&
           server_.state() != QProcess::NotRunning) {
        server_.waitForReadyRead(100);
        number += server_.readAllStandardOutput();
    }
    if (number.contains('\n'))
        display_ = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
}

XServer::~XServer()
{
    stop(server_);
}

WaylandCompositor::WaylandCompositor()
{
    if (!runtime_.isValid())
        return;
    QFile::setPermissions(runtime_.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
    compositor_.setProcessEnvironment(environment);
    compositor_.setProcessChannelMode(QProcess::MergedChannels);
    compositor_.start(QStringLiteral("weston"),
                      {"--backend=headless-backend.so", "--socket=" + socket_name()});
    compositor_.waitForStarted();
    // The socket appears once the compositor listens.
    const QString socket = runtime_.filePath(socket_name());
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(socket) && waited.elapsed() < 10000 &&
           compositor_.state() != QProcess::NotRunning)
        QThread::msleep(20);
    running_ = QFile::exists(socket) && compositor_.state() == QProcess::Running;
}

WaylandCompositor::~WaylandCompositor()
{
    stop(compositor_);
}

QByteArray WaylandCompositor::log()
{
    compositor_.waitForFinished(0);
    return compositor_.readAll() + compositor_.errorString().toUtf8();
}
