#include "data_source_store.h"

#include "registry_odbc_ini_win.h"
#include "settings/profile_entries.h"
#include "storable_text.h"

#include <odbcinst.h>

#include <vector>

namespace {

// What odbccp32.dll, the installer the extension reads through, reads for each entry of the
// user's data source; empty when every one reads back as written.
QString read_back_error(const QByteArray &data_source, const registry_odbc_ini::Attributes &entries)
{
    SQLSetConfigMode(ODBC_USER_DSN);
    constexpr char absent[] = "\x01 absent";
    for (const auto &[name, value] : entries) {
        std::vector<char> read(value.size() + 256, '\0');
        SQLGetPrivateProfileString(data_source.constData(), name.c_str(), absent, read.data(),
                                   int(read.size()), "ODBC.INI");
        if (std::string(read.data()) != value)
            return QStringLiteral("odbccp32.dll reads %1 back as \"%2\", not \"%3\"")
                .arg(QString::fromStdString(name),
                     QString::fromLocal8Bit(std::string(read.data()) == absent ? "(nothing)"
                                                                               : read.data()),
                     QString::fromLocal8Bit(value.c_str()));
    }
    return {};
}

} // namespace

QString data_source_name_error(const QByteArray &name)
{
    return odbc_ini::data_source_name_error(
        name, [](const char *text) { return SQLValidDSN(text) != FALSE; });
}

// The registry keeps each value apart: nothing to lock while the extension reads.
std::unique_ptr<SettingsReading> hold_for_reading(const QByteArray &, const Notice &, QString *)
{
    return std::make_unique<SettingsReading>();
}

// The user's data source, as the driver's setup DLL writes one it configures: the entries set in
// its key, its other values left as they are.
QString store_pairs(const QByteArray &data_source, const Pairs &pairs, const Notice &)
{
    registry_odbc_ini::Attributes entries;
    for (const auto &[key, value] : pairs) {
        const QString error = odbc_ini::value_error(value);
        if (!error.isEmpty())
            return QStringLiteral(
                       "cannot store %1 in the registry's ODBC.INI: its value %2; nothing is "
                       "written")
                .arg(QString::fromLatin1(key), error);
        entries.push_back({settings::profile_entry(key.constData()), value.toStdString()});
    }
    const std::string name = data_source.toStdString();
    const std::string where = registry_odbc_ini::odbc_ini_name(false) + "\\" + name;
    const std::string error = registry_odbc_ini::set_entries(false, name, entries);
    if (!error.empty())
        return QStringLiteral("%1; what was written before that stays in %2")
            .arg(QString::fromLocal8Bit(error.c_str()), QString::fromLocal8Bit(where.c_str()));
    const QString wrong = read_back_error(data_source, entries);
    if (!wrong.isEmpty())
        return QStringLiteral("%1 in %2").arg(wrong, QString::fromLocal8Bit(where.c_str()));
    return {};
}
