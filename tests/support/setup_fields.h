// The setup dialog's seven setting widgets, as tests read them.
#pragma once

#include "support/modal_driver.h"

#include <QLineEdit>
#include <QList>
#include <QSpinBox>
#include <QStringList>

// The five path fields' object names, in row order.
inline constexpr const char *path_field_names[] = {"schema_path", "data_path", "sort_path",
                                                   "rs_path", "blob_path"};

// What the five path fields show, in row order.
inline QStringList path_texts(QWidget *dialog)
{
    QStringList texts;
    for (auto name : path_field_names)
        texts << child<QLineEdit>(dialog, name)->text();
    return texts;
}

// The sort RAM buffer's and the result set cache's values.
inline QList<int> spin_values(QWidget *dialog)
{
    return {child<QSpinBox>(dialog, "sort_spin")->value(),
            child<QSpinBox>(dialog, "rs_spin")->value()};
}
