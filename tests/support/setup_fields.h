// The setup dialog's setting fields, as tests read them, found by the names the settings table
// gives them.
#pragma once

#include "modal_driver.h"
#include "settings/settings_table.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <QTabWidget>

#include <array>

// The path fields' object names, in row order.
inline constexpr auto path_field_names = [] {
    std::array<const char *, settings::path_count> names{};
    std::size_t count = 0;
    for (const settings::Setting &setting : settings::all_settings) {
        if (setting.kind == settings::Kind::path)
            names[count++] = setting.field_name;
    }
    return names;
}();

// What the path fields show, in row order.
inline QStringList path_texts(QWidget *dialog)
{
    QStringList texts;
    for (auto name : path_field_names)
        texts << child<QLineEdit>(dialog, name)->text();
    return texts;
}

// The number fields' values, in row order: the sort RAM buffer's, then the result set cache's.
inline QList<int> spin_values(QWidget *dialog)
{
    QList<int> values;
    for (const settings::Setting &setting : settings::all_settings) {
        if (setting.kind == settings::Kind::number)
            values << child<QSpinBox>(dialog, setting.field_name)->value();
    }
    return values;
}

// What the setting fields show, in row order.
struct ShownFields
{
    QStringList paths;
    QList<int> numbers;
};

inline ShownFields shown_fields(QWidget *dialog)
{
    return {path_texts(dialog), spin_values(dialog)};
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

// The text a widget of the dialog shows: a label's or button's own, a spin box's unit.
inline QString widget_text(QWidget *widget)
{
    if (auto label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto button = qobject_cast<QPushButton *>(widget))
        return button->text();
    if (auto spin = qobject_cast<QSpinBox *>(widget))
        return spin->suffix();
    return QString();
}
