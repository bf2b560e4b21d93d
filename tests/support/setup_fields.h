// The setup dialog's seven setting widgets, as tests read them.
#pragma once

#include "support/modal_driver.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QList>
#include <QSpinBox>
#include <QStringList>
#include <QTabWidget>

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

// A widget by its place: the dialog itself (-1) or a tab page's group box (0, 1), then the
// index among that parent's child widgets in creation order.
inline QWidget *widget_at(QWidget *dialog, int tab, int index)
{
    QWidget *parent = dialog;
    if (tab >= 0) {
        auto tabs = dialog->findChild<QTabWidget *>(QStringLiteral("tab"));
        parent = tabs->widget(tab)->findChild<QGroupBox *>();
    }
    const auto children = parent->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    return index < children.size() ? children[index] : nullptr;
}
