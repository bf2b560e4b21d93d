// The setup dialog's seven setting widgets, as tests read them.
#pragma once

#include "modal_driver.h"
#include "settings/settings_table.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QList>
#include <QSpinBox>
#include <QStringList>
#include <QTabWidget>

#include <array>

// The five path fields' object names, in row order: each field is named after the key its
// setting is read under.
inline constexpr auto path_field_names = [] {
    std::array<const char *, settings::path_count> names{};
    for (std::size_t row = 0; row < names.size(); ++row)
        names[row] = settings::all_settings[row].key_read;
    return names;
}();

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
