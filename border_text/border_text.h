// The one place where text crosses between the extension's 8-bit border (attribute values,
// ODBC.INI, output pairs) and the toolkit's strings.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace border_text {

// How a text's bytes were read. The border is UTF-8, on Windows the process's ANSI code page (what
// the installer's 8-bit functions speak, so that a typed € reaches the registry as €). Bytes that
// do not read as the border's encoding, or would not come back as the same bytes, are read as
// Latin-1 so that no byte turns into a replacement character.
enum class BorderEncoding { utf8, latin1, ansi };

#if defined(Q_OS_WIN)
inline constexpr BorderEncoding native_border_encoding = BorderEncoding::ansi;
#else
inline constexpr BorderEncoding native_border_encoding = BorderEncoding::utf8;
#endif

struct BorderText
{
    QString text;
    BorderEncoding encoding;
};

// Null gives a null text. Every byte is kept, a leading byte order mark too.
BorderText read_border_text(const char *bytes);

// The text at the border: in the encoding it came in where that holds every character of it,
// else in the border's own encoding. A null string gives a null array. A character that
// the border cannot hold (see border_size) is left out rather than replaced.
QByteArray to_border_text(const QString &text, BorderEncoding came_in = native_border_encoding);

// The size of to_border_text in bytes, or -1 when the border cannot hold every character: a NUL
// would end the text early, a lone surrogate is half a character, and on Windows a character
// the ANSI code page lacks has no byte there (a best-fit look-alike or a ? would change it).
qsizetype border_size(QStringView text, BorderEncoding came_in = native_border_encoding);

struct FittedText
{
    QString text;
    qsizetype cursor;
};

// The text cut between what shows as whole characters (grapheme clusters: a letter with its
// accents stays one) to take at most max_bytes at the border. What was just
// typed or pasted ends at the cursor, so characters go from there backwards; should what follows
// the cursor not fit on its own, the text keeps the longest start of it that fits. The cursor
// comes back where the kept clusters before it end.
FittedText fit_border_text(const QString &text, qsizetype cursor, BorderEncoding came_in,
                           qsizetype max_bytes);

} // namespace border_text
