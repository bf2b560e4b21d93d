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

struct Row
{
    const char *caption;
    bool spin;
};

void add_page(QTabWidget *tabs, const char *title, std::initializer_list<Row> rows, int field_x)
{
    auto page = new QFrame;
    auto box = new QGroupBox(QString(), page);
    box->setGeometry(10, 10, 530, 190);
    int y = 30;
    for (const Row &row : rows) {
        if (row.spin) {
            auto spin = new QSpinBox(box);
            spin->setRange(4, 64000);
            spin->setSuffix(QStringLiteral(" Kb"));
            spin->setGeometry(field_x, y, 100, 20);
        } else {
            auto field = new QLineEdit(box);
            field->setMaxLength(128);
            field->setGeometry(field_x, y, 250, 20);
            auto browse = new QPushButton(QStringLiteral("Browse"), box);
            browse->setGeometry(field_x + 270, y, 70, 20);
        }
        new QLabel(QString::fromLatin1(row.caption), box);
        y += 30;
    }
    tabs->addTab(page, QString::fromLatin1(title));
}

} // namespace

QDialog *new_floor_dialog()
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
    tabs->setGeometry(10, 10, 560, 250);
    add_page(tabs, "Quillbay ZET", {{"Schema Path:", false}, {"Data Path:", false}}, 130);
    add_page(tabs, "Configuration",
             {{"Sort Working Path:", false},
              {"RS Working Path:", false},
              {"Memo Working Path:", false},
              {"Sort RAM Buffer:", true},
              {"Result Set Cache:", true}},
             180);
    return dialog;
}
