#include "profile_writer.h"

#include "guarded_write.h"
#include "ini_section.h"
#include "platform/ascii_key_matching.h"
#include "settings/profile_entries.h"
#include "storable_text.h"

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

// libodbcinst's reader of ini files, the one its SQLGetPrivateProfileString reads every entry
// through: exported, but declared only in its ini.h, which is not installed. The handle stays
// opaque here; the names are copied into buffers of INI_MAX_LINE + 1 bytes.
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

// ini.h's INI_SUCCESS and TRUE.
constexpr int ini_success = 1;
constexpr int ini_true = 1;
using IniText = std::array<char, 4096>;

// The user's odbc.ini as the installer reads it for a user data source, parsed once: each
// SQLGetPrivateProfileString call would parse the whole file again.
class InstallerView
{
public:
    InstallerView()
    {
        IniText file{};
        char comments[] = "#;";
        if (_odbcinst_UserINI(file.data(), ini_true))
            iniOpen(&ini_, file.data(), comments, '[', ']', '=', ini_true);
    }
    ~InstallerView()
    {
        if (ini_)
            iniClose(ini_);
    }
    InstallerView(const InstallerView &) = delete;
    InstallerView &operator=(const InstallerView &) = delete;

    bool opened() const { return ini_ != nullptr; }

    // What SQLGetPrivateProfileString gives for the entry: its value in the first section of
    // that name (both compared without case), else nothing, even where a later section of the
    // same name has it.
    std::optional<QByteArray> read(const QByteArray &section, const QByteArray &entry) const
    {
        QByteArray wanted = section;
        if (iniObjectSeek(ini_, wanted.data()) != ini_success)
            return std::nullopt;
        for (iniPropertyFirst(ini_); iniPropertyEOL(ini_) != ini_true; iniPropertyNext(ini_)) {
            IniText name{};
            iniProperty(ini_, name.data());
            if (strcasecmp(name.data(), entry.constData()) == 0) {
                IniText value{};
                iniValue(ini_, value.data());
                return QByteArray(value.data());
            }
        }
        return std::nullopt;
    }

private:
    void *ini_ = nullptr;
};

// What the installer reads for each entry, from the file as it is now.
QString read_back_error(const QByteArray &data_source, const ini::Entries &entries)
{
    // The installer's reader and strcasecmp match names by the thread's locale.
    const platform::AsciiKeyMatching ascii;
    const InstallerView installer;
    if (!installer.opened())
        return QStringLiteral("the installer cannot open it");
    for (const auto &[name, value] : entries) {
        const std::optional<QByteArray> read = installer.read(data_source, name);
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
