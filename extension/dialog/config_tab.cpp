#include "setup.h"

void Setup::build_config_tab()
{
    add_tab(tr("Configuration"), {150, 180, 450},
            {
                {"sort_path", QT_TR_NOOP("Sort Working Path:"),
                 QT_TR_NOOP("Where to store sort working files"), nullptr, &Setup::select_sort},
                {"rs_path", QT_TR_NOOP("RS Working Path:"),
                 QT_TR_NOOP("Where to store result set working files"), nullptr, &Setup::select_rs},
                {"blob_path", QT_TR_NOOP("Memo Working Path:"),
                 QT_TR_NOOP("Where to memo column working files"), nullptr, &Setup::select_blob},
                {"sort_spin", QT_TR_NOOP("Sort RAM Buffer:"),
                 QT_TR_NOOP("Amount of RAM to allocate for sorting"), QT_TR_NOOP(" Kb"), nullptr},
                {"rs_spin", QT_TR_NOOP("Result Set Cache:"),
                 QT_TR_NOOP("Number of rows to cache in RAM"), QT_TR_NOOP(" Rows"), nullptr},
            });
}
