#include "profile_writer.h"

#include "odbc/ini_file/guarded_write.h"
#include "odbc/ini_file/ini_section.h"
#include "odbc/ini_file/installer_ini_reader.h"
#include "odbc/ini_file/storable_text.h"
#include "odbc/installer/ascii_key_matching.h"
#include "settings/profile_entries.h"

#include <odbcinst.h>

#include <array>
#include <optional>

#include <strings.h>

namespace {

bool unixodbc_accepts(const char *name)
{
    return SQLValidDSN(name);
}

} // namespace

// libodbcinst's reader of ini files (odbc/ini_file/installer_ini_reader.h): exported, but declared
// only in its ini.h, which is not installed.
extern "C" {
int iniOpen(void **ini, char *file, char *comments, char left_bracket, char right_bracket,
            char equal, int create);
int iniClose(void *ini);
int iniObjectSeek(void *ini, char *section);
int iniPropertyFirst(void *ini);
int iniPropertyNext(void *ini);
int iniPropertyEOL(void *ini);
int iniProperty(void *ini, char *name);
int iniValue(void *ini, char *value);
BOOL _odbcinst_UserINI(char *file, BOOL verify);
}

namespace {

// The user's odbc.ini, where the installer reads it for a user data source.
QByteArray user_odbc_ini()
{
    std::array<char, 4096> file{};
    return _odbcinst_UserINI(file.data(), 1) ? QByteArray(file.data()) : QByteArray();
}

// What the installer reads for each entry, from the file as it is now.
QString read_back_error(const QByteArray &data_source, const ini::Entries &entries)
{
    // The installer's reader and strcasecmp match names by the thread's locale.
    const odbc_installer::AsciiKeyMatching ascii;
    InstallerIniReader::Functions linked;
    linked.open = iniOpen;
    linked.close = iniClose;
    linked.object_seek = iniObjectSeek;
    linked.property_first = iniPropertyFirst;
    linked.property_next = iniPropertyNext;
    linked.property_eol = iniPropertyEOL;
    linked.property = iniProperty;
    linked.value = iniValue;
    const QByteArray file = user_odbc_ini();
    const InstallerIniReader installer(linked, file);
    if (!installer.opened())
        return QStringLiteral("the installer cannot open it");
    // No section reads as no entries.
    const ini::EntryValues section = installer.section(data_source).value_or(ini::EntryValues());
    for (const auto &[name, value] : entries) {
        const std::optional<QByteArray> read = section.value(name);
        if (read != value)
            return QStringLiteral("the installer reads %1 back as \"%2\", not \"%3\"")
                .arg(QString::fromLatin1(name),
                     read ? QString::fromLocal8Bit(*read) : QStringLiteral("(nothing)"),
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
