// Temporary files that SIGHUP, SIGINT or SIGTERM must not leave behind: a writer stopped by one
// would otherwise leave a new odbc.ini, settings and all, beside the old one. The writers run
// inside a host's process too (the setup library), so the handler keeps to the host's choices:
// it is installed only while a file is registered, never over a signal the host ignores, and once
// the files are gone it hands the signal on to what the host had set, its own handler or the
// default action, as git's tempfile does.
#pragma once

#include <QByteArray>

namespace odbc_ini {

class RemovedOnSignal
{
public:
    RemovedOnSignal() = default;
    // Registers the file that path names, made or still to be made: from here on, one of
    // those signals removes it. A path of PATH_MAX bytes or more, or one past the room for
    // files registered at once, stays unregistered.
    explicit RemovedOnSignal(const QByteArray &path);
    // Ends the registration, the file left as it is: once it is renamed or removed.
    ~RemovedOnSignal();
    RemovedOnSignal(RemovedOnSignal &&other) noexcept;
    RemovedOnSignal &operator=(RemovedOnSignal &&other) noexcept;
    RemovedOnSignal(const RemovedOnSignal &) = delete;
    RemovedOnSignal &operator=(const RemovedOnSignal &) = delete;

    bool registered() const { return slot_ >= 0; }

private:
    void end();
    int slot_ = -1;
};

} // namespace odbc_ini
