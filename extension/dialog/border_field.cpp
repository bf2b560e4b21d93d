#include "border_field.h"

#include <QAction>
#include <QLineEdit>
#include <QStyle>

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
    const border_text::BorderText read = border_text::read_border_text(bytes);
    BorderField *border = of(field);
    if (!border) {
        field->setText(read.text);
        return;
    }
    // Known before the text goes in: the limit counts bytes in this encoding.
    border->came_in_ = read.encoding;
    field->setText(read.text);
    border->loaded_text_ = bytes ? field->text() : QString();
    border->loaded_bytes_ = bytes ? QByteArray(bytes) : QByteArray();
    if (border->loaded_text_ != read.text)
        border->show_note_while_untouched(field);
    else if (border->cut_note_)
        border->cut_note_->setVisible(false);
}

void BorderField::show_note_while_untouched(QLineEdit *field)
{
    if (!cut_note_) {
        cut_note_ = field->addAction(field->style()->standardIcon(QStyle::SP_MessageBoxWarning),
                                     QLineEdit::TrailingPosition);
        cut_note_->setToolTip(tr("The stored value is longer than this field shows. It is saved "
                                 "unchanged unless you edit it."));
        connect(field, &QLineEdit::textChanged, this,
                [this](const QString &text) { cut_note_->setVisible(text == loaded_text_); });
    }
    cut_note_->setVisible(true);
}

void BorderField::set_text(QLineEdit *field, const QString &text)
{
    if (BorderField *border = of(field)) {
        border->came_in_ = border_text::native_border_encoding;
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
        return border_text::to_border_text(text);
    if (!text.isNull() && !border->loaded_text_.isNull() && text == border->loaded_text_)
        return border->loaded_bytes_;
    return border_text::to_border_text(text, border->came_in_);
}

QValidator::State BorderField::validate(QString &input, int &pos) const
{
    // The line edit hands every change here, setText's too, with the cursor after what was
    // inserted; a text changed here is what the field then holds.
    const border_text::FittedText fitted =
        border_text::fit_border_text(input, pos, came_in_, max_bytes_);
    if (fitted.text.size() != input.size()) {
        input = fitted.text;
        pos = static_cast<int>(fitted.cursor);
    }
    return Acceptable;
}
