/*
 * Builds a bare dialog from plain Qt widgets at fixed positions, and reads the texts off a setup
 * dialog so that the bare one can show the same. Texts travel as flat lists without names, matched
 * by position alone: the readers go through the group boxes in tab order, and the builder uses up
 * the lists page by page in that order. Changing the rows or their order on one side therefore
 * puts texts beside the wrong fields unless the other side follows.
 */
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

// A path row, or a spin box row where it has a range.
struct Row
{
    int minimum = 0;
    int maximum = 0;
};

struct Page
{
    int field_x;
    // Refers to an array that lives only as long as the expression making the Page, so a Page is
    // passed straight to add_page and not stored.
    std::initializer_list<Row> rows;
};

// Adds one page. The caption and suffix positions are references that run on from page to page,
// and each path field is appended to fields for the caller to fill.
void add_page(QTabWidget *tabs, const QString &title, const Page &layout, const FloorTexts &texts,
              qsizetype &caption, qsizetype &suffix, QList<QLineEdit *> &fields)
{
    // Has no parent until addTab below hands it to the tab widget.
    auto page = new QFrame;
    auto box = new QGroupBox(QString(), page);
    box->setGeometry(10, 10, 530, 190);
    // Rows are 30 apart: five of them start at 30 to 150, and the last ends at 170, inside the
    // box's height of 190.
    int y = 30;
    for (const Row &row : layout.rows) {
        if (row.maximum > 0) {
            auto spin = new QSpinBox(box);
            spin->setRange(row.minimum, row.maximum);
            spin->setSuffix(texts.suffixes.value(suffix++));
            spin->setGeometry(layout.field_x, y, 100, 20);
        } else {
            auto field = new QLineEdit(box);
            // Also cuts texts set from code: a longer path shows only its first 128 characters.
            field->setMaxLength(128);
            fields << field;
            field->setGeometry(layout.field_x, y, 250, 20);
            auto browse = new QPushButton(texts.browse, box);
            browse->setGeometry(layout.field_x + 270, y, 70, 20);
        }
        // Placed as the setup dialog places its captions: a label left unsized is sized to its
        // text as it first shows, work the setup dialog does not do.
        auto label = new QLabel(texts.captions.value(caption++), box);
        label->setGeometry(30, y, layout.field_x - 30, 20);
        y += 30;
    }
    tabs->addTab(page, title);
}

// The group boxes of the dialog's pages in tab order: the order of its children changes as the
// current page is raised.
QList<const QGroupBox *> boxes_in_tab_order(const QDialog &setup)
{
    QList<const QGroupBox *> boxes;
    if (const auto tabs = setup.findChild<QTabWidget *>()) {
        for (int i = 0; i < tabs->count(); ++i)
            for (const QGroupBox *box : tabs->widget(i)->findChildren<QGroupBox *>())
                boxes << box;
    }
    return boxes;
}

} // namespace

// Starts from the default texts and replaces what the dialog provides, so a part that is not found
// keeps its default.
FloorTexts texts_of(const QDialog &setup)
{
    FloorTexts texts;
    texts.title = setup.windowTitle();
    // Direct children only, which leaves out the browse buttons inside the group boxes.
    const auto buttons = setup.findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly);
    for (qsizetype i = 0; i < buttons.size() && i < texts.buttons.size(); ++i)
        texts.buttons[i] = buttons[i]->text();
    if (const auto tabs = setup.findChild<QTabWidget *>()) {
        for (int i = 0; i < tabs->count() && i < texts.tabs.size(); ++i)
            texts.tabs[i] = tabs->tabText(i);
    }
    QStringList captions, suffixes;
    for (const QGroupBox *box : boxes_in_tab_order(setup)) {
        for (const QLabel *label :
             box->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
            captions << label->text();
        for (const QSpinBox *spin :
             box->findChildren<QSpinBox *>(QString(), Qt::FindDirectChildrenOnly))
            suffixes << spin->suffix();
        if (const auto browse =
                box->findChild<QPushButton *>(QString(), Qt::FindDirectChildrenOnly))
            texts.browse = browse->text();
    }
    // Taken whole or not at all: with one caption missing, each later one would move up a row.
    if (captions.size() == texts.captions.size())
        texts.captions = captions;
    if (suffixes.size() == texts.suffixes.size())
        texts.suffixes = suffixes;
    return texts;
}

// Keeps empty fields as empty strings, so that later paths hold their positions. Direct children
// only, since a spin box has a line edit of its own inside it.
QStringList path_texts_of(const QDialog &setup)
{
    QStringList texts;
    for (const QGroupBox *box : boxes_in_tab_order(setup)) {
        for (const QLineEdit *field :
             box->findChildren<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly))
            texts << field->text();
    }
    return texts;
}

// The caller owns the dialog, and its widgets go with it. Without path texts the fields stay empty
// and the early polish is skipped.
QDialog *new_floor_dialog(const QStringList &path_texts, const FloorTexts &texts)
{
    auto dialog = new QDialog;
    dialog->setObjectName(QStringLiteral("floor"));
    dialog->setWindowTitle(texts.title);
    dialog->setFixedSize(580, 310);
    int x = 330;
    QList<QPushButton *> buttons;
    for (const QString &text : texts.buttons) {
        auto button = new QPushButton(text, dialog);
        button->setGeometry(x, 275, 70, 25);
        buttons << button;
        x += 80;
    }
    // The first button accepts and the second rejects, so texts.buttons needs at least two
    // entries, in that order.
    QObject::connect(buttons[0], &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(buttons[1], &QPushButton::clicked, dialog, &QDialog::reject);
    auto tabs = new QTabWidget(dialog);
    QList<QLineEdit *> fields;
    tabs->setGeometry(10, 10, 560, 250);
    // The first page takes captions 0 and 1, the second captions 2 to 6 and both suffixes; fields
    // ends up with five entries, two and then three.
    qsizetype caption = 0, suffix = 0;
    add_page(tabs, texts.tabs.value(0), {130, {{}, {}}}, texts, caption, suffix, fields);
    add_page(tabs, texts.tabs.value(1), {180, {{}, {}, {}, {4, 64000}, {512, 32000}}}, texts,
             caption, suffix, fields);
    if (!path_texts.isEmpty()) {
        // Polished first, as the setup dialog is, so that each text is laid out once.
        dialog->ensurePolished();
        // Stops at the shorter list: missing paths leave their fields empty, and surplus ones are
        // ignored.
        for (qsizetype row = 0; row < fields.size() && row < path_texts.size(); ++row)
            fields[row]->setText(path_texts[row]);
    }
    return dialog;
}
