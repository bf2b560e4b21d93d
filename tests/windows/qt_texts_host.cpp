// A Windows host with Qt of its own, sharing its application object with the extension: calls
// complete_info for a new data source, and while the dialog is up prints what Qt itself shows
// in it, a field's context menu and the directory picker's captions, then cancels. After the
// call it prints a fresh field's context menu again.
// Prints "title TEXT", "menu TEXT", "look in TEXT", "directory TEXT", "after TEXT", one a line,
// and exits with complete_info's result (100 on Cancel); 2 when the extension cannot be loaded.
// Usage: qt_texts_host.exe

#include "qbsupp.h"
#include "qbzetext.h"

#include <windows.h>

#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

void print(const char *what, const QString &text)
{
    std::printf("%s %s\n", what, text.toUtf8().constData());
    std::fflush(stdout);
}

// The first entry of a field's context menu, without its shortcut.
QString first_menu_entry(QLineEdit *field)
{
    const std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
    return menu->actions().value(0) ? menu->actions()[0]->text().section(QLatin1Char('\t'), 0, 0)
                                    : QStringLiteral("<no menu>");
}

// Acts on whichever modal window is up: the dialog once (then its first Browse button), the
// picker, and the dialog again once the picker is gone.
void watch(QTimer &timer)
{
    static bool browsed = false;
    static bool picker_seen = false;
    QWidget *window = QApplication::activeModalWidget();
    if (!window)
        return;
    if (auto picker = qobject_cast<QFileDialog *>(window)) {
        print("look in", picker->findChild<QLabel *>(QStringLiteral("lookInLabel"))->text());
        print("directory", picker->findChild<QLabel *>(QStringLiteral("fileNameLabel"))->text());
        picker_seen = true;
        picker->reject();
        return;
    }
    if (window->objectName() != QLatin1String("DSN Properties"))
        return;
    if (picker_seen) {
        timer.stop();
        static_cast<QDialog *>(window)->reject();
        return;
    }
    if (browsed)
        return;
    browsed = true;
    print("title", window->windowTitle());
    print("menu", first_menu_entry(window->findChild<QLineEdit *>(QStringLiteral("schema_path"))));
    auto tabs = window->findChild<QTabWidget *>(QStringLiteral("tab"));
    auto browse = tabs->widget(0)->findChild<QGroupBox *>()->findChild<QPushButton *>();
    // Later: the picker runs a modal loop of its own inside the click.
    QTimer::singleShot(0, browse, &QPushButton::click);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const HMODULE dll = LoadLibraryA("qbzetext.dll");
    const auto complete_info =
        dll ? reinterpret_cast<qbzetext_complete_info_fn>(
                  reinterpret_cast<void *>(GetProcAddress(dll, "complete_info")))
            : nullptr;
    if (!complete_info) {
        std::fprintf(stderr, "qt_texts_host: cannot load qbzetext.dll's complete_info\n");
        return 2;
    }
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&timer] { watch(timer); });
    timer.start(100);

    qbsupp_list *const list = qbsupp_list_create("");
    const uint32_t host_record[2] = {0, 7};
    const int32_t result = complete_info(list, nullptr, nullptr, nullptr, host_record);
    qbsupp_list_free(list);
    QLineEdit after;
    print("after", first_menu_entry(&after));
    return result;
}
