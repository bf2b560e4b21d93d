#include "profile_writer.h"

#include "file_lock.h"
#include "file_replace.h"
#include "ini_section.h"
#include "settings/profile_entries.h"

#include <odbcinst.h>
#include <sqlext.h>

#include <array>
#include <cctype>

namespace {

bool is_blank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

QString text_error(const QByteArray &text)
{
    if (text.contains('\n') || text.contains('\r'))
        return QStringLiteral("holds a line break");
    if (!text.isEmpty() && (is_blank(text.front()) || is_blank(text.back())))
        return QStringLiteral("begins or ends with a blank, which odbc.ini drops");
    return {};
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
    const QString shown = QString::fromLocal8Bit(name);
    if (!SQLValidDSN(name.constData()))
        return QStringLiteral("not a data source name the ODBC installer accepts: \"%1\" (at most "
                              "%2 characters, none of []{}(),;?*=!@\\)")
            .arg(shown)
            .arg(SQL_MAX_DSN_LENGTH);
    const QString error = text_error(name);
    if (!error.isEmpty())
        return QStringLiteral("not a data source name odbc.ini can hold: \"%1\": it %2")
            .arg(shown, error);
    return {};
}

QString value_error(const QByteArray &value)
{
    return text_error(value);
}

QString write_profile(const QByteArray &file, const QByteArray &data_source, const Pairs &pairs)
{
    ini::Entries entries;
    for (const auto &[key, value] : pairs) {
        const QString error = value_error(value);
        if (!error.isEmpty())
            return QStringLiteral("cannot store %1 in odbc.ini: its value %2; nothing is written")
                .arg(QString::fromLatin1(key), error);
        entries.append(
            {QByteArray::fromStdString(settings::profile_entry(key.constData())), value});
    }

    const QString shown = QString::fromLocal8Bit(file);
    auto unchanged = [&](const QString &why) {
        return QStringLiteral("cannot store the settings in %1, which stays as it was: %2")
            .arg(shown, why);
    };
    QString error;
    const QByteArray target = resolve_links(file, &error);
    if (!error.isEmpty())
        return unchanged(error);
    // Held across reading, editing and replacing, so that two writers never build on the same
    // old file and one of them loses the other's section.
    const FileLock lock = FileLock::acquire(target, FileLock::Kind::exclusive, &error);
    if (!lock.held())
        return unchanged(error);
    const FileContent old = read_file_content(target, &error);
    if (!error.isEmpty())
        return unchanged(error);

    const auto edited = ini::set_entries(old.bytes, data_source, entries);
    if (!edited)
        return unchanged(QStringLiteral("the ODBC installer cannot read it: a line before its "
                                        "first section is neither blank nor a comment"));
    if (!old.exists || *edited != old.bytes) {
        error = replace_file(target, *edited);
        if (!error.isEmpty())
            return unchanged(error);
    }
    const QString mismatch = read_back_error(data_source, entries);
    if (mismatch.isEmpty())
        return {};
    error = old.exists ? replace_file(target, old.bytes) : remove_file(target);
    if (!error.isEmpty())
        return QStringLiteral("the settings written to %1 do not read back as written (%2), and "
                              "the old file could not be put back: %3")
            .arg(shown, mismatch, error);
    return unchanged(mismatch);
}
