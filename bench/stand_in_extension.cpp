// The floor of a first call in a fresh host: an extension that builds the application object
// where the host has none, as the setup extension does, then shows the bare dialog with the
// paths the setup dialog shows a new data source (BENCH_SHOWN_PATHS, one a line) and, on OK,
// appends one pair a field. No display check, no catalogues, no loading.
#include "floor_dialog.h"

#include "qbsupp.h"
#include "qbzetext.h"

#include <QApplication>
#include <QDialog>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

int app_argc = 1;
char app_name[] = "stand_in_extension";
char *app_argv[] = {app_name, nullptr};
// Destroyed as the main thread ends, before the exit handlers, as the extension's is; the
// library stays mapped until then (linked NODELETE).
thread_local std::unique_ptr<QApplication> owned_application;

} // namespace

extern "C" {

QBZETEXT_API int32_t QBZETEXT_CALL complete_info(void *attribute_list, void *, void *, void *,
                                                 const uint32_t *host_record)
{
    try {
        if (!QCoreApplication::instance())
            owned_application = std::make_unique<QApplication>(app_argc, app_argv);
        const QStringList paths =
            QString::fromLocal8Bit(qgetenv("BENCH_SHOWN_PATHS")).split(QLatin1Char('\n'));
        const std::unique_ptr<QDialog> dialog(new_floor_dialog(paths));
        if (dialog->exec() != QDialog::Accepted)
            return QBZETEXT_NOTHING_APPENDED;
        auto list = static_cast<qbsupp_list *>(attribute_list);
        const uint32_t context = host_record ? host_record[1] : 0;
        int row = 0;
        for (const QString &text : path_texts_of(*dialog)) {
            const QByteArray key = "PATH" + QByteArray::number(row++);
            append_pair(list, key.constData(), text.toLocal8Bit().constData(), context);
        }
        return QBZETEXT_APPENDED;
    } catch (...) {
        return QBZETEXT_NOTHING_APPENDED;
    }
}

QBZETEXT_API char *QBZETEXT_CALL config_name(void)
{
    return strdup("stand-in");
}

} // extern "C"
