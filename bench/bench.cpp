// Measures the extension side by side with the toolkit's floor: call-to-visible, loading from
// odbc.ini files of growing size, and memory per call. Prints a table and writes JSON.
//   bench [--json FILE] [--quick]
#include "floor_dialog.h"

#include "setup_dialog_names.h"
#include "support/extension_host.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

// Closes each dialog as soon as it is shown and notes how long after the start that was.
class ShowWatch : public QObject
{
public:
    QElapsedTimer clock;
    qint64 shown_at_ns = -1;
    bool accept = false;

    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Show && object->isWidgetType() &&
            static_cast<QWidget *>(object)->isWindow()) {
            if (auto dialog = qobject_cast<QDialog *>(object)) {
                shown_at_ns = clock.nsecsElapsed();
                close_soon(dialog);
            }
        }
        return false;
    }

private:
    // OK as a user presses it (so that the pairs are appended), or a plain reject.
    void close_soon(QDialog *dialog)
    {
        if (accept && setup_dialog::is_setup_dialog(dialog)) {
            if (QPushButton *ok = setup_dialog::button(dialog, setup_dialog::Button::ok)) {
                QTimer::singleShot(0, ok, &QPushButton::click);
                return;
            }
        }
        QTimer::singleShot(0, dialog, &QDialog::reject);
    }
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Milliseconds from start to the dialog's Show, for each of count runs.
std::vector<double> time_to_visible(ShowWatch &watch, int count, const std::function<void()> &run)
{
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        watch.shown_at_ns = -1;
        watch.clock.start();
        run();
        if (watch.shown_at_ns < 0)
            qFatal("no dialog showed");
        times.push_back(watch.shown_at_ns / 1e6);
    }
    return times;
}

long rss_kib()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

QByteArray profile_with_sections(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += "[dsn" + n + "]\nschema_path = /srv/" + n + "/schema\ndata_path = /srv/" + n +
                "/data\nsort_path = /tmp/sort\nrs_path = /tmp/rs\nblob_path = /tmp/blob\n"
                "sort_mem_size = 64\nrs_mem_size = 1024\n";
    }
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    QString json_path;
    bool quick = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--json" && i + 1 < argc)
            json_path = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--quick")
            quick = true;
    }
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QTemporaryDir profiles;
    qputenv("ODBCSYSINI", QFile::encodeName(profiles.path()));
    QApplication app(argc, argv);
    const Extension extension;
    ShowWatch watch;
    app.installEventFilter(&watch);
    QJsonObject results;

    // Call-to-visible, new data source (no profile reads), against the floor.
    const int rounds = quick ? 15 : 101;
    auto call_new = [&] { call_extension(extension, {}); };
    auto floor = [&] {
        QDialog *dialog = new_floor_dialog();
        dialog->exec();
        delete dialog;
    };
    time_to_visible(watch, 5, call_new); // warm-up of both
    time_to_visible(watch, 5, floor);
    std::vector<double> ext_times, floor_times;
    for (int i = 0; i < rounds; ++i) { // interleaved, so drift hits both alike
        ext_times.push_back(time_to_visible(watch, 1, call_new)[0]);
        floor_times.push_back(time_to_visible(watch, 1, floor)[0]);
    }
    const double ext_ms = median(ext_times), floor_ms = median(floor_times);
    std::printf("%-44s %10s %10s %8s\n", "measure", "extension", "floor", "ratio");
    std::printf("%-44s %8.3fms %8.3fms %8.3f\n", "call to visible (median)", ext_ms, floor_ms,
                ext_ms / floor_ms);
    results["call_to_visible"] = QJsonObject{{"extension_ms", ext_ms},
                                             {"floor_ms", floor_ms},
                                             {"ratio", ext_ms / floor_ms},
                                             {"rounds", rounds},
                                             {"goal_ratio", 1.10}};

    // One call of a data source whose seven settings all come from odbc.ini. Each round reads
    // another section, since the installer keeps what it read for a while.
    QJsonArray loading;
    for (const int sections : {10, 1000, 10000}) {
        const QString path = profiles.filePath(QStringLiteral("odbc-%1.ini").arg(sections));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(profile_with_sections(sections));
        file.close();
        qputenv("ODBCINI", QFile::encodeName(path));
        const int samples = std::min(sections, quick ? 5 : 9);
        std::vector<double> times;
        for (int i = 0; i < samples; ++i) {
            const QByteArray dsn = "dsn" + QByteArray::number((sections - 1) * (i + 1) / samples);
            QElapsedTimer clock;
            clock.start();
            call_extension(extension, {{"DSN", dsn}});
            times.push_back(clock.nsecsElapsed() / 1e6);
        }
        const double ms = median(times);
        std::printf(
            "%-44s %8.3fms\n",
            qPrintable(QStringLiteral("call, all from odbc.ini of %1 sections").arg(sections)), ms);
        loading.append(QJsonObject{{"sections", sections}, {"call_ms", ms}, {"samples", samples}});
    }
    results["loading_from_odbc_ini"] = loading;

    // Memory: resident size per call over many calls, OK and Cancel in turn, after a warm-up.
    qputenv("ODBCINI", QFile::encodeName(profiles.filePath("odbc-10.ini")));
    const int warm_up = quick ? 50 : 200, calls = quick ? 200 : 1000;
    auto call_mixed = [&](int i) {
        watch.accept = i % 2 == 0;
        call_extension(extension, {{"DSN", "dsn1"}});
    };
    for (int i = 0; i < warm_up; ++i)
        call_mixed(i);
    const long before = rss_kib();
    for (int i = 0; i < calls; ++i)
        call_mixed(i);
    const long after = rss_kib();
    const double per_call = double(after - before) / calls;
    std::printf("%-44s %8.3fKiB (%ld KiB over %d calls)\n", "RSS growth per call", per_call,
                after - before, calls);
    results["memory"] = QJsonObject{{"rss_before_kib", double(before)},
                                    {"rss_after_kib", double(after)},
                                    {"calls", calls},
                                    {"growth_per_call_kib", per_call}};

    if (!json_path.isEmpty()) {
        QFile out(json_path);
        if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(results).toJson()) < 0)
            qFatal("cannot write %s", qPrintable(json_path));
        std::printf("results written to %s\n", qPrintable(json_path));
    }
    return 0;
}
