#pragma once

#include <QStringList>

class QDialog;

// The toolkit's floor: a bare QDialog holding the same widgets as the setup dialog, at the same
// places, built directly (no extension, no loading). Its path fields stay empty unless given
// texts, in row order.
QDialog *new_floor_dialog(const QStringList &path_texts = {});
