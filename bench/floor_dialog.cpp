#include "floor_dialog.h"

#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

namespace {

// A path row, or a spin box row where suffix is given.
struct Row
{
    const char *caption;
    const char *suffix = nullptr;
    int minimum = 0;
    int maximum = 0;
};

void add_page(QTabWidget *tabs, const char *title, std::initializer_list<Row> rows, int field_x,
              QList<QLineEdit *> &fields)
{
    auto page = new QFrame;
    auto box = new QGroupBox(QString(), page);
    box->setGeometry(10, 10, 530, 190);
    int y = 30;
    for (const Row &row : rows) {
        if (row.suffix) {
            auto spin = new QSpinBox(box);
            spin->setRange(row.minimum, row.maximum);
            spin->setSuffix(QString::fromLatin1(row.suffix));
            spin->setGeometry(field_x, y, 100, 20);
        } else {
            auto field = new QLineEdit(box);
            field->setMaxLength(128);
            fields << field;
            field->setGeometry(field_x, y, 250, 20);
            auto browse = new QPushButton(QStringLiteral("Browse"), box);
            browse->setGeometry(field_x + 270, y, 70, 20);
        }
        // Placed as the setup dialog places its captions: a label left unsized is sized to its
        // text as it first shows, work the setup dialog does not do.
        auto label = new QLabel(QString::fromLatin1(row.caption), box);
        label->setGeometry(30, y, field_x - 30, 20);
        y += 30;
    }
    tabs->addTab(page, QString::fromLatin1(title));
}

} // namespace

QDialog *new_floor_dialog(const QStringList &path_texts)
{
    auto dialog = new QDialog;
    dialog->setObjectName(QStringLiteral("floor"));
    dialog->setWindowTitle(QStringLiteral("Quillbay DSN Setup"));
    dialog->setFixedSize(580, 310);
    int x = 330;
    for (const char *text : {"OK", "Cancel", "Help"}) {
        auto button = new QPushButton(QString::fromLatin1(text), dialog);
        button->setGeometry(x, 275, 70, 25);
        x += 80;
    }
    auto tabs = new QTabWidget(dialog);
    QList<QLineEdit *> fields;
    tabs->setGeometry(10, 10, 560, 250);
    add_page(tabs, "Quillbay ZET", {{"Schema Path:"}, {"Data Path:"}}, 130, fields);
    add_page(tabs, "Configuration",
             {{"Sort Working Path:"},
              {"RS Working Path:"},
              {"Memo Working Path:"},
              {"Sort RAM Buffer:", " Kb", 4, 64000},
              {"Result Set Cache:", " Rows", 512, 32000}},
             180, fields);
    if (!path_texts.isEmpty()) {
        // Polished first, as the setup dialog is, so that each text is laid out once.
        dialog->ensurePolished();
        for (qsizetype row = 0; row < fields.size() && row < path_texts.size(); ++row)
            fields[row]->setText(path_texts[row]);
    }
    return dialog;
}
