#include "storable_text.h"

#include <cctype>

namespace odbc_ini {

namespace {

// The most characters a data source name may have (SQL_MAX_DSN_LENGTH of sqlext.h).
constexpr int longest_name = 32;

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

} // namespace

QString data_source_name_error(const QByteArray &name, NameCheck installer_accepts)
{
    const QString shown = QString::fromLocal8Bit(name);
    if (!installer_accepts(name.constData()))
        return QStringLiteral("not a data source name the ODBC installer accepts: \"%1\" (at most "
                              "%2 characters, none of []{}(),;?*=!@\\)")
            .arg(shown)
            .arg(longest_name);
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

} // namespace odbc_ini
