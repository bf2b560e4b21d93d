// A path field's text as it crosses the extension's border. The field remembers the bytes its
// value came in as, so that a value the user leaves alone goes back byte for byte, and it holds
// no more than its limit in bytes at the border, however the text gets in: typed, pasted, dropped
// or set by loading or a picker.
#pragma once

#include "border_text/border_text.h"

#include <QValidator>

class QAction;
class QLineEdit;

class BorderField : public QValidator
{
    Q_OBJECT

public:
    // Limits field to max_bytes at the border; the object lives on as the field's validator.
    static void attach(QLineEdit *field, qsizetype max_bytes);

    // Shows a value that came over the border, cut between what shows as whole characters where
    // it is too long; the field then says that it shows a part, and keeps the whole value for as
    // long as its text is left as loaded.
    static void load(QLineEdit *field, const char *bytes);
    // Shows a text of the toolkit's own, such as a chosen directory's name, which the border
    // takes in its native encoding.
    static void set_text(QLineEdit *field, const QString &text);
    // What the field holds, for the border: the bytes it came in as while its text is unchanged,
    // else the text in the encoding it came in where that holds every character, else in UTF-8.
    // Null for the toolkit's null string.
    static QByteArray bytes(const QLineEdit *field);

    State validate(QString &input, int &pos) const override;

private:
    BorderField(QLineEdit *field, qsizetype max_bytes);
    static BorderField *of(const QLineEdit *field);
    // Shows the note on a cut value while the field holds the text it was loaded with.
    void show_note_while_untouched(QLineEdit *field);

    qsizetype max_bytes_;
    // The value as it came over the border and as the field then showed it (a part of it, where
    // it was too long); null when the field's text came from elsewhere.
    QString loaded_text_;
    QByteArray loaded_bytes_;
    QAction *cut_note_ = nullptr;
    border_text::BorderEncoding came_in_ = border_text::native_border_encoding;
};
