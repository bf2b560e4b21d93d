// How a host finds the setup dialog the extension shows, and presses its buttons: the dialog by
// its object name, the buttons by their place among its own buttons. Their texts follow the
// user's language; neither of these does.
#pragma once

#include <QPushButton>
#include <QWidget>

namespace setup_dialog {

inline constexpr char object_name[] = "DSN Properties";

// The dialog's own buttons, in the order it creates them.
enum class Button { ok, cancel, help };

inline bool is_setup_dialog(const QObject *object)
{
    return object && object->isWidgetType() && object->objectName() == QLatin1String(object_name);
}

// The button of dialog, or null where dialog has too few buttons of its own.
inline QPushButton *button(QWidget *dialog, Button which)
{
    const auto buttons = dialog->findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly);
    const auto index = static_cast<qsizetype>(which);
    return index < buttons.size() ? buttons[index] : nullptr;
}

} // namespace setup_dialog
