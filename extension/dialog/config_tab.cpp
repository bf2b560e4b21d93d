#include "setup.h"

#include "spoken_caption.h"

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
                     {"sort_path", QT_TR_NOOP("Sort Working Path:"),
                      QT_TR_NOOP("Where to store sort working files"), 30, &Setup::select_sort},
                     sort_browse);
    rs_path =
        add_path_row(columns,
                     {"rs_path", QT_TR_NOOP("RS Working Path:"),
                      QT_TR_NOOP("Where to store result set working files"), 60, &Setup::select_rs},
                     rs_browse);
    blob_path =
        add_path_row(columns,
                     {"blob_path", QT_TR_NOOP("Memo Working Path:"),
                      QT_TR_NOOP("Where to memo column working files"), 90, &Setup::select_blob},
                     blob_browse);
    sort_spin = add_spin_row("sort_spin", QT_TR_NOOP("Sort RAM Buffer:"),
                             QT_TR_NOOP("Amount of RAM to allocate for sorting"), 120,
                             settings::sort_mem_range.minimum, settings::sort_mem_range.maximum, 4,
                             QT_TR_NOOP(" Kb"));
    rs_spin = add_spin_row("rs_spin", QT_TR_NOOP("Result Set Cache:"),
                           QT_TR_NOOP("Number of rows to cache in RAM"), 150,
                           settings::rs_mem_range.minimum, settings::rs_mem_range.maximum, 128,
                           QT_TR_NOOP(" Rows"));
    const QString title = tr("Configuration");
    tab_widget->addTab(config_page, title);
    config_page->setAccessibleName(title);
}

QSpinBox *Setup::add_spin_row(const char *object_name, const char *caption, const char *tool_tip,
                              int y, int minimum, int maximum, int step, const char *suffix)
{
    auto spin = new QSpinBox(group_box);
    spin->setRange(minimum, maximum);
    spin->setSingleStep(step);
    spin->setObjectName(QString::fromLatin1(object_name));
    spin->setGeometry(180, y, 100, 20);
    spin->setSuffix(tr(suffix));
    spin->setToolTip(tr(tool_tip));
    const QString caption_text = tr(caption);
    spin->setAccessibleName(spoken_caption(caption_text));

    caption_label = new QLabel(caption_text, group_box);
    caption_label->setGeometry(30, y, 150, 20);
    return spin;
}
