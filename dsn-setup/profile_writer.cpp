#include "profile_writer.h"

#include "guarded_write.h"
#include "ini_section.h"
#include "settings/profile_entries.h"
#include "storable_text.h"

#include <odbcinst.h>

#include <array>

namespace {

bool unixodbc_accepts(const char *name)
{
    return SQLValidDSN(name);
}

// What the installer reads for each entry. Every read gets a default of its own: the installer
// caches results for some seconds under section, entry and default, and would answer from what
// it read before the file was replaced.
QString read_back_error(const QByteArray &data_source, const ini::Entries &entries)
{
    static unsigned serial = 0;
    SQLSetConfigMode(ODBC_USER_DSN);
    for (const auto &[name, value] : entries) {
        const QByteArray absent = "\x01 absent " + QByteArray::number(++serial);
        std::array<char, 4096> read{};
        SQLGetPrivateProfileString(data_source.constData(), name.constData(), absent.constData(),
                                   read.data(), int(read.size()), "ODBC.INI");
        if (QByteArray(read.data()) != value)
            return QStringLiteral("the installer reads %1 back as \"%2\", not \"%3\"")
                .arg(QString::fromLatin1(name),
                     QString::fromLocal8Bit(read.data() == absent ? "(nothing)" : read.data()),
                     QString::fromLocal8Bit(value));
    }
    return {};
}

} // namespace

QString data_source_name_error(const QByteArray &name)
{
    return odbc_ini::data_source_name_error(name, unixodbc_accepts);
}

QString write_profile(const QByteArray &file, const QByteArray &data_source, const Pairs &pairs,
                      const LockWait &wait)
{
    ini::Entries entries;
    for (const auto &[key, value] : pairs) {
        const QString error = odbc_ini::value_error(value);
        if (!error.isEmpty())
            return QStringLiteral("cannot store %1 in odbc.ini: its value %2; nothing is written")
                .arg(QString::fromLatin1(key), error);
        entries.append(
            {QByteArray::fromStdString(settings::profile_entry(key.constData())), value});
    }
    const auto edit = [&](const QByteArray &old_text, QString *why) {
        std::optional<QByteArray> edited = ini::set_entries(old_text, data_source, entries);
        if (!edited)
            *why = QStringLiteral("the ODBC installer cannot read it: a line before its first "
                                  "section is neither blank nor a comment");
        return edited;
    };
    return odbc_ini::guarded_write(
               file, edit, [&] { return read_back_error(data_source, entries); }, wait)
        .message;
}
