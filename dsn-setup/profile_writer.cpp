#include "profile_writer.h"

#include "odbc/ini_file/guarded_write.h"
#include "odbc/ini_file/ini_section.h"
#include "odbc/ini_file/installer_ini_reader.h"
#include "odbc/ini_file/storable_text.h"
#include "odbc/installer/ascii_key_matching.h"
#include "settings/profile_entries.h"

#include <odbcinst.h>

#include <dlfcn.h>

#include <array>
#include <optional>

namespace {

bool unixodbc_accepts(const char *name)
{
    return SQLValidDSN(name);
}

} // namespace

// Exported by libodbcinst, declared only in a header that drags in its private structures.
extern "C" BOOL _odbcinst_UserINI(char *file, BOOL verify);

namespace {

// The user's odbc.ini, where the installer reads it for a user data source.
QByteArray user_odbc_ini()
{
    std::array<char, 4096> file{};
    return _odbcinst_UserINI(file.data(), 1) ? QByteArray(file.data()) : QByteArray();
}

// What the installer reads for each entry, from the file as it is now.
QString read_back_error(const QByteArray &data_source, const text_rules::Attributes &entries)
{
    // The installer's reader and strcasecmp match names by the thread's locale.
    const odbc_installer::AsciiKeyMatching ascii;
    // The reader of the libodbcinst this program links (the program's handle reaches what it
    // links), as the setup library finds it in the installer that called it.
    const std::optional<odbc_ini::InstallerIniReader::Functions> linked =
        odbc_ini::InstallerIniReader::functions_in(dlopen(nullptr, RTLD_LAZY));
    if (!linked)
        return QStringLiteral("the installer cannot open it");
    const odbc_ini::InstallerIniReader installer(*linked, user_odbc_ini());
    if (!installer.opened())
        return QStringLiteral("the installer cannot open it");
    // No section reads as no entries.
    const odbc_ini::EntryValues section =
        installer.section(data_source).value_or(odbc_ini::EntryValues());
    for (const auto &[name, value] : entries) {
        const std::optional<QByteArray> read = section.value(QByteArray::fromStdString(name));
        if (read != QByteArray::fromStdString(value))
            return QStringLiteral("the installer reads %1 back as \"%2\", not \"%3\"")
                .arg(QString::fromLatin1(name.c_str()),
                     read ? QString::fromLocal8Bit(*read) : QStringLiteral("(nothing)"),
                     QString::fromLocal8Bit(value.c_str()));
    }
    return {};
}

} // namespace

QString data_source_name_error(const QByteArray &name)
{
    return odbc_ini::data_source_name_error(name, unixodbc_accepts);
}

QString write_profile(const QByteArray &file, const QByteArray &data_source,
                      const text_rules::Attributes &pairs, const odbc_ini::LockWait &wait)
{
    text_rules::Attributes entries;
    for (const auto &[key, value] : pairs) {
        const QString error = odbc_ini::value_error(QByteArray::fromStdString(value));
        if (!error.isEmpty())
            return QStringLiteral("cannot store %1 in odbc.ini: its value %2; nothing is written")
                .arg(QString::fromLatin1(key.c_str()), error);
        entries.push_back({settings::profile_entry(key.c_str()), value});
    }
    const auto edit = [&](const QByteArray &old_text, QString *why) {
        std::optional<QByteArray> edited = odbc_ini::set_entries(old_text, data_source, entries);
        if (!edited)
            *why = odbc_ini::unreadable_text_message();
        return edited;
    };
    return odbc_ini::guarded_write(
               file, edit, [&] { return read_back_error(data_source, entries); }, wait)
        .message;
}
