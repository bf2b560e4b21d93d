// What a screen reader says for a field: its caption without the closing colon.
#pragma once

#include <QString>

// "Schema Path:" becomes "Schema Path"; French "Données :" (a space before the colon, often a
// no-break one) becomes "Données".
inline QString spoken_caption(const QString &caption)
{
    QString spoken = caption.trimmed();
    if (spoken.endsWith(QLatin1Char(':')))
        spoken.chop(1);
    return spoken.trimmed();
}
