#include "data_source_store.h"

#include "border_text/wide_text_win.h"
#include "odbc/ini_file/storable_text.h"
#include "odbc/registry/registry_odbc_ini_win.h"
#include "odbc/registry/shown_values_win.h"
#include "settings/profile_entries.h"
#include "settings/settings_table.h"

#include <odbcinst.h>

#include <optional>
#include <vector>

namespace {

// What odbccp32.dll, the installer the extension reads through, reads for each entry (UTF-8) of
// the user's data source; empty when every one reads back as written. A value the ANSI code page
// lacks a character of, which no ANSI reading gives whole, is read with the wide functions.
QString read_back_error(const QByteArray &data_source, const std::string &name,
                        const registry_odbc_ini::Attributes &entries)
{
    SQLSetConfigMode(ODBC_USER_DSN);
    constexpr char absent[] = "\x01 absent";
    for (const auto &[key, value] : entries) {
        const std::optional<std::string> expected = wide_text::ansi_from_utf8(value);
        std::string read;
        if (expected) {
            std::vector<char> buffer(expected->size() + 256, '\0');
            SQLGetPrivateProfileString(data_source.constData(), key.c_str(), absent, buffer.data(),
                                       int(buffer.size()), "ODBC.INI");
            read = wide_text::utf8_from_ansi(buffer.data()).value_or(buffer.data());
        } else {
            read = registry_odbc_ini::read_value(false, name, key).value_or(absent);
        }
        if (read != value)
            return QStringLiteral("odbccp32.dll reads %1 back as \"%2\", not \"%3\"")
                .arg(QString::fromStdString(key),
                     read == absent ? QStringLiteral("(nothing)") : QString::fromUtf8(read.c_str()),
                     QString::fromUtf8(value.c_str()));
    }
    return {};
}

// The data source's settings that the extension, reading through odbccp32.dll's ANSI functions,
// was shown in another form than they are stored in.
std::vector<shown_values::ShownValue> shown_otherwise(const QByteArray &data_source,
                                                      const std::string &name)
{
    std::vector<shown_values::ShownValue> shown;
    SQLSetConfigMode(ODBC_USER_DSN);
    for (const settings::Setting &setting : settings::all_settings) {
        const std::optional<std::string> stored =
            registry_odbc_ini::read_value(false, name, setting.key_read);
        if (!stored || wide_text::ansi_from_utf8(*stored))
            continue;
        std::vector<char> read(stored->size() * 2 + 256, '\0');
        SQLGetPrivateProfileString(data_source.constData(), setting.key_read, "", read.data(),
                                   int(read.size()), "ODBC.INI");
        shown.push_back({setting.key_read, read.data(), *stored});
    }
    return shown;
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
// its key, its other values left as they are. The name and the pairs are in the ANSI code page,
// as the command line and the extension give them; the registry takes them in UTF-8, unaltered.
QString store_pairs(const QByteArray &data_source, const text_rules::Attributes &pairs,
                    const Notice &)
{
    const std::optional<std::string> name = wide_text::utf8_from_ansi(data_source.toStdString());
    if (!name)
        return QStringLiteral("cannot store the data source: its name is no text in the ANSI "
                              "code page; nothing is written");
    for (const auto &[key, value] : pairs) {
        const QString error = odbc_ini::value_error(QByteArray::fromStdString(value));
        if (!error.isEmpty())
            return QStringLiteral(
                       "cannot store %1 in the registry's ODBC.INI: its value %2; nothing is "
                       "written")
                .arg(QString::fromLatin1(key.c_str()), error);
    }
    // A stored value left alone goes back as stored, even where the dialog could not show it.
    const std::optional<registry_odbc_ini::Attributes> stored =
        shown_values::as_stored(pairs, shown_otherwise(data_source, *name));
    if (!stored)
        return QStringLiteral("cannot store the settings in the registry's ODBC.INI: the "
                              "extension handed back a value that is no text in the ANSI code "
                              "page; nothing is written");
    registry_odbc_ini::Attributes entries;
    for (const text_rules::Attribute &pair : *stored)
        entries.push_back({settings::profile_entry(pair.key.c_str()), pair.value});
    const QString where =
        QString::fromUtf8((registry_odbc_ini::odbc_ini_name(false) + "\\" + *name).c_str());
    const std::string error = registry_odbc_ini::set_entries(false, *name, entries);
    if (!error.empty())
        return QStringLiteral("%1; what was written before that stays in %2")
            .arg(QString::fromUtf8(error.c_str()), where);
    const QString wrong = read_back_error(data_source, *name, entries);
    if (!wrong.isEmpty())
        return QStringLiteral("%1 in %2").arg(wrong, where);
    return {};
}
