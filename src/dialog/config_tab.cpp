#include "dialog/setup.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>

void Setup::build_config_tab()
{
    config_page = new_page();
    const PathColumns columns{150, 180, 450};
    sort_path =
        add_path_row(columns,
                     {"sort_path", "Sort Working Path:", "Where to store sort working files", 30,
                      &Setup::select_sort},
                     sort_browse);
    rs_path =
        add_path_row(columns,
                     {"rs_path", "RS Working Path:", "Where to store result set working files", 60,
                      &Setup::select_rs},
                     rs_browse);
    blob_path =
        add_path_row(columns,
                     {"blob_path", "Memo Working Path:", "Where to memo column working files", 90,
                      &Setup::select_blob},
                     blob_browse);
    sort_spin =
        add_spin_row("sort_spin", "Sort RAM Buffer:", "Amount of RAM to allocate for sorting", 120,
                     4, 64000, 4, " Kb");
    rs_spin = add_spin_row("rs_spin", "Result Set Cache:", "Number of rows to cache in RAM", 150,
                           512, 32000, 128, " Rows");
    tab_widget->addTab(config_page, QStringLiteral("Configuration"));
}

QSpinBox *Setup::add_spin_row(const char *object_name, const char *caption, const char *tool_tip,
                              int y, int minimum, int maximum, int step, const char *suffix)
{
    auto spin = new QSpinBox(group_box);
    spin->setRange(minimum, maximum);
    spin->setSingleStep(step);
    spin->setObjectName(QString::fromLatin1(object_name));
    spin->setGeometry(180, y, 100, 20);
    spin->setSuffix(QString::fromLatin1(suffix));
    spin->setToolTip(QString::fromLatin1(tool_tip));

    caption_label = new QLabel(QString::fromLatin1(caption), group_box);
    caption_label->setGeometry(30, y, 150, 20);
    return spin;
}
