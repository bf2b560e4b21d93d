#include "data_source_store.h"

#include "odbc/ini_file/file_lock.h"
#include "odbc/ini_file/file_replace.h"
#include "profile_writer.h"
#include "user_odbc_ini.h"

namespace {

// How long any lock on odbc.ini is waited for, as the manual page says.
odbc_ini::LockWait lock_wait(const Notice &notice)
{
    odbc_ini::LockWait wait;
    wait.notice = notice;
    return wait;
}

class LockedReading : public SettingsReading
{
public:
    explicit LockedReading(odbc_ini::FileLock lock) : lock_(std::move(lock)) {}
    void release() override { lock_.release(); }

private:
    odbc_ini::FileLock lock_;
};

} // namespace

// A shared lock on the data source's odbc.ini, so that a writer never replaces the file between
// two of the extension's reads. Where no lock file can be made (a folder this user cannot write
// to, where this user's writers could not replace the file either, or what is no regular file,
// which the extension does not read) the reading goes unlocked; a lock another program holds
// for too long ends the run, and so does a link the writer would not follow: unixODBC's reader
// opens the file to append, and so would make the file another user's link leads to.
std::unique_ptr<SettingsReading> hold_for_reading(const QByteArray &, const Notice &notice,
                                                  QString *gave_up_error)
{
    QString error;
    bool refused = false;
    const QByteArray file = odbc_ini::resolve_links(user_odbc_ini(), &error, &refused);
    if (refused) {
        *gave_up_error = QStringLiteral("cannot read the settings of %1: %2")
                             .arg(QString::fromLocal8Bit(user_odbc_ini()), error);
        return nullptr;
    }
    if (!error.isEmpty())
        return std::make_unique<SettingsReading>();
    bool gave_up = false;
    odbc_ini::FileLock lock = odbc_ini::FileLock::acquire(file, odbc_ini::FileLock::Kind::shared,
                                                          lock_wait(notice), &error, &gave_up);
    if (gave_up) {
        *gave_up_error = QStringLiteral("cannot read the settings of %1: %2")
                             .arg(QString::fromLocal8Bit(file), error);
        return nullptr;
    }
    return std::make_unique<LockedReading>(std::move(lock));
}

QString store_pairs(const QByteArray &data_source, const text_rules::Attributes &pairs,
                    const Notice &notice)
{
    return write_profile(user_odbc_ini(), data_source, pairs, lock_wait(notice));
}
