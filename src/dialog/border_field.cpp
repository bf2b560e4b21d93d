#include "dialog/border_field.h"

#include <QLineEdit>

BorderField::BorderField(QLineEdit *field, qsizetype max_bytes)
    : QValidator(field), max_bytes_(max_bytes)
{
}

void BorderField::attach(QLineEdit *field, qsizetype max_bytes)
{
    field->setValidator(new BorderField(field, max_bytes));
}

BorderField *BorderField::of(const QLineEdit *field)
{
    return field->findChild<BorderField *>(QString(), Qt::FindDirectChildrenOnly);
}

void BorderField::load(QLineEdit *field, const char *bytes)
{
    platform::BorderText read = platform::read_border_text(bytes);
    if (BorderField *border = of(field)) {
        // Known before the text goes in: the limit counts bytes in this encoding.
        border->came_in_ = read.encoding;
        border->loaded_text_ = read.text;
        border->loaded_bytes_ = bytes ? QByteArray(bytes) : QByteArray();
    }
    field->setText(read.text);
}

void BorderField::set_text(QLineEdit *field, const QString &text)
{
    if (BorderField *border = of(field)) {
        border->came_in_ = platform::native_border_encoding;
        border->loaded_text_.clear();
        border->loaded_bytes_.clear();
    }
    field->setText(text);
}

QByteArray BorderField::bytes(const QLineEdit *field)
{
    const QString text = field->text();
    const BorderField *border = of(field);
    if (!border)
        return platform::to_border_text(text);
    if (!text.isNull() && !border->loaded_text_.isNull() && text == border->loaded_text_)
        return border->loaded_bytes_;
    return platform::to_border_text(text, border->came_in_);
}

QValidator::State BorderField::validate(QString &input, int &pos) const
{
    // The line edit hands every change here, setText's too, with the cursor after what was
    // inserted; a text changed here is what the field then holds.
    const platform::FittedText fitted = platform::fit_border_text(input, pos, came_in_, max_bytes_);
    if (fitted.text.size() != input.size()) {
        input = fitted.text;
        pos = static_cast<int>(fitted.cursor);
    }
    return Acceptable;
}
