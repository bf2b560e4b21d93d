#include "profile_writer.h"

#include <odbcinst.h>
#include <sqlext.h>

#include <array>

namespace {

QString installer_error()
{
    DWORD code = 0;
    std::array<char, SQL_MAX_MESSAGE_LENGTH> message{};
    WORD length = 0;
    if (SQLInstallerError(1, &code, message.data(), WORD(message.size()), &length) == SQL_NO_DATA)
        return QStringLiteral("the ODBC installer could not write odbc.ini");
    return QStringLiteral("the ODBC installer could not write odbc.ini: %1")
        .arg(QString::fromLocal8Bit(message.data()));
}

} // namespace

QString data_source_name_error(const QByteArray &name)
{
    if (SQLValidDSN(name.constData()))
        return {};
    return QStringLiteral("not a data source name the ODBC installer accepts: \"%1\" (at most %2 "
                          "characters, none of []{}(),;?*=!@\\)")
        .arg(QString::fromLocal8Bit(name))
        .arg(SQL_MAX_DSN_LENGTH);
}

QByteArray profile_key(const QByteArray &pair_key)
{
    return pair_key.startsWith("SQI") ? pair_key : pair_key.toLower();
}

QString write_profile(const QByteArray &data_source, const Pairs &pairs)
{
    // A line break would end the entry and start another one of the value's making.
    for (const auto &[key, value] : pairs) {
        if (value.contains('\n') || value.contains('\r'))
            return QStringLiteral("cannot store %1 in odbc.ini: its value holds a line break")
                .arg(QString::fromLatin1(key));
    }
    SQLSetConfigMode(ODBC_USER_DSN);
    for (const auto &[key, value] : pairs) {
        if (!SQLWritePrivateProfileString(data_source.constData(), profile_key(key).constData(),
                                          value.constData(), "ODBC.INI"))
            return installer_error();
    }
    return {};
}
