// The toolkit's floor for a whole process: a minimal Qt program that shows the bare dialog and
// presses OK as soon as it shows, as dsn-setup --offscreen --accept does with the setup dialog.
#include "floor_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <memory>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::unique_ptr<QDialog> dialog(new_floor_dialog());
    QTimer::singleShot(0, dialog.get(), &QDialog::accept);
    return dialog->exec() == QDialog::Accepted ? 0 : 1;
}
