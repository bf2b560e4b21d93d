#include "platform/border_text.h"

#include <QStringDecoder>

namespace platform {

QString from_border_text(const char *text)
{
    if (!text)
        return {};
#if defined(Q_OS_WIN)
    return QString::fromLatin1(text);
#else
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8(QByteArrayView(text));
    if (utf8.hasError())
        return QString::fromLatin1(text);
    return decoded;
#endif
}

QByteArray to_border_text(const QString &text)
{
    if (text.isNull())
        return {};
#if defined(Q_OS_WIN)
    return text.toLatin1();
#else
    return text.toUtf8();
#endif
}

} // namespace platform
