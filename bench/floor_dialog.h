#pragma once

#include <QString>
#include <QStringList>

class QDialog;

// The texts the setup dialog shows, in the order it builds its widgets: English by default, or
// those of a shown setup dialog, so that a floor in the user's language shows what it showed.
struct FloorTexts
{
    QString title = QStringLiteral("Quillbay DSN Setup");
    QStringList buttons{QStringLiteral("OK"), QStringLiteral("Cancel"), QStringLiteral("Help")};
    QStringList tabs{QStringLiteral("Quillbay ZET"), QStringLiteral("Configuration")};
    QStringList captions{QStringLiteral("Schema Path:"),       QStringLiteral("Data Path:"),
                         QStringLiteral("Sort Working Path:"), QStringLiteral("RS Working Path:"),
                         QStringLiteral("Memo Working Path:"), QStringLiteral("Sort RAM Buffer:"),
                         QStringLiteral("Result Set Cache:")};
    QString browse = QStringLiteral("Browse");
    QStringList suffixes{QStringLiteral(" Kb"), QStringLiteral(" Rows")};
};

// What a shown setup dialog says, in FloorTexts' order; the defaults where it lacks a widget.
FloorTexts texts_of(const QDialog &setup);

// The path fields' texts of a shown setup dialog, in row order (the spin boxes' own line edits
// sit inside the spin boxes, not among them).
QStringList path_texts_of(const QDialog &setup);

// The toolkit's floor: a bare QDialog holding the same widgets as the setup dialog, at the same
// places, built directly (no extension, no loading), its OK and Cancel closing it as the setup
// dialog's do. Its path fields stay empty unless given texts, in row order.
QDialog *new_floor_dialog(const QStringList &path_texts = {}, const FloorTexts &texts = {});
