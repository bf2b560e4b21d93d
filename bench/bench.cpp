// Measures the extension side by side with the toolkit's floor: call to visible in this process
// and in a host of its own, the whole dsn-setup process against a minimal Qt program, dsn-setup's
// --write against its read-only run, loading from odbc.ini files of growing size, and memory per
// call. Prints a table, with the figures of an earlier run beside where one is given, and
// writes JSON.
//   bench [--json FILE] [--baseline FILE] [--quick]
#include "floor_dialog.h"
#include "process_timing.h"
#include "show_watch.h"

#include "support/extension_host.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <functional>
#include <memory>
#include <unistd.h>
#include <utility>

namespace {

// The figures of an earlier run, looked up by the same names as this run's.
class Baseline
{
public:
    explicit Baseline(const QString &path)
    {
        QFile file(path);
        if (!path.isEmpty() && file.open(QIODevice::ReadOnly))
            results_ = QJsonDocument::fromJson(file.readAll()).object();
    }

    // The earlier figure as "was X", or nothing.
    QString was(const QString &group, const QString &name, const char *unit = "") const
    {
        QJsonValue value = results_.value(group);
        for (const QString &part : name.split(QLatin1Char('/')))
            value = value.toObject().value(part);
        return value.isDouble()
                   ? QStringLiteral("was %1%2").arg(value.toDouble(), 0, 'f', 3).arg(unit)
                   : QString();
    }

private:
    QJsonObject results_;
};

void print_row(const QString &measure, const QString &figure, const QString &was = {})
{
    std::printf("%-50s %-36s %s\n", qPrintable(measure), qPrintable(figure), qPrintable(was));
}

QString ms(double value)
{
    return QStringLiteral("%1 ms").arg(value, 0, 'f', 3);
}

// The ratio where it is not that of the two medians given.
QString against(double ours, double floor, double ratio = 0)
{
    return QStringLiteral("%1 / %2 = %3")
        .arg(ms(ours), ms(floor))
        .arg(ratio > 0 ? ratio : ours / floor, 0, 'f', 3);
}

QJsonObject pair_of(double ours_ms, double floor_ms, const char *ours, const char *floor,
                    double goal_ratio, int samples)
{
    return {{ours, ours_ms},
            {floor, floor_ms},
            {"ratio", ours_ms / floor_ms},
            {"goal_ratio", goal_ratio},
            {"samples", samples}};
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

// On disk before the next program runs, so that a writer's own flush does not pay for it.
void write_file(const QString &path, const QByteArray &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.flush() ||
        ::fsync(file.handle()) != 0)
        qFatal("cannot write %s", qPrintable(path));
}

// Medians of call's and floor's time to visible, run in turn, so that drift hits both alike.
std::pair<double, double> in_turn(ShowWatch &watch, const std::function<void()> &call,
                                  const std::function<void()> &floor, int rounds)
{
    std::vector<double> calls, floors;
    for (int i = 0; i < rounds; ++i) {
        calls.push_back(watch.time_to_visible(call));
        floors.push_back(watch.time_to_visible(floor));
    }
    return {median(calls), median(floors)};
}

// The host of its own, each run a fresh process: medians of its rounds' call and bare dialog.
QJsonObject host_of_its_own(int processes, int rounds)
{
    std::vector<double> calls, floors, ratios;
    for (int i = 0; i < processes; ++i) {
        QProcess host;
        host.start(QStringLiteral(OWN_HOST_PATH), {QString::number(rounds)});
        if (!host.waitForFinished(120000) || host.exitCode() != 0)
            qFatal("own_host failed: %s", host.readAllStandardError().constData());
        const QList<QByteArray> figures = host.readAllStandardOutput().trimmed().split(' ');
        if (figures.size() != 2)
            qFatal("own_host printed no figures");
        calls.push_back(figures[0].toDouble());
        floors.push_back(figures[1].toDouble());
        ratios.push_back(calls.back() / floors.back());
    }
    return {{"extension_ms", median(calls)}, {"floor_ms", median(floors)},
            {"ratio", median(ratios)},       {"goal_ratio", 1.10},
            {"processes", processes},        {"rounds", rounds}};
}

} // namespace

int main(int argc, char **argv)
{
    QString json_path, baseline_path;
    bool quick = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--json" && i + 1 < argc)
            json_path = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--baseline" && i + 1 < argc)
            baseline_path = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--quick")
            quick = true;
    }
    const Baseline baseline(baseline_path);
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // Nothing of the machine's own: the installer's files, the user's home and runtime folder
    // are all in here, for this process and the programs it runs.
    QTemporaryDir work;
    const QByteArray work_path = QFile::encodeName(work.path());
    QDir(work.path()).mkdir(QStringLiteral("system"));
    qputenv("ODBCSYSINI", work_path + "/system");
    qputenv("HOME", work_path);
    QDir(work.path())
        .mkdir(QStringLiteral("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", work_path + "/runtime");
    QApplication app(argc, argv);
    const Extension extension;
    ShowWatch watch;
    app.installEventFilter(&watch);
    QJsonObject results;
    print_row(QStringLiteral("measure (medians)"), QStringLiteral("figure"),
              baseline_path.isEmpty() ? QString() : QStringLiteral("earlier run"));

    // Call to visible, new data source (no profile reads), against the floor.
    const int rounds = quick ? 15 : 101;
    auto call_new = [&] { call_extension(extension, {}); };
    auto floor = [&] {
        const std::unique_ptr<QDialog> dialog(new_floor_dialog());
        dialog->exec();
    };
    for (int i = 0; i < 5; ++i) { // warm-up of both
        watch.time_to_visible(call_new);
        watch.time_to_visible(floor);
    }
    const auto [ext_ms, floor_ms] = in_turn(watch, call_new, floor, rounds);
    results["call_to_visible"] =
        pair_of(ext_ms, floor_ms, "extension_ms", "floor_ms", 1.05, rounds);
    print_row(QStringLiteral("call to visible / bare QDialog, ratio (goal 1.05)"),
              against(ext_ms, floor_ms), baseline.was("call_to_visible", "ratio"));

    // The bare dialog's fields are empty, the call's show five paths: the same against a bare
    // dialog that shows what the call showed.
    const QStringList shown_paths = watch.shown_paths;
    auto floor_with_paths = [&] {
        const std::unique_ptr<QDialog> dialog(new_floor_dialog(shown_paths));
        dialog->exec();
    };
    const auto [ext_with_paths_ms, floor_with_paths_ms] =
        in_turn(watch, call_new, floor_with_paths, rounds);
    results["call_to_visible_beside_shown_paths"] =
        pair_of(ext_with_paths_ms, floor_with_paths_ms, "extension_ms", "floor_ms", 0, rounds);
    print_row(QStringLiteral("the same / bare QDialog showing the five paths"),
              against(ext_with_paths_ms, floor_with_paths_ms),
              baseline.was("call_to_visible_beside_shown_paths", "ratio"));

    const QJsonObject own_host = host_of_its_own(quick ? 3 : 7, rounds);
    results["host_of_its_own"] = own_host;
    print_row(QStringLiteral("the same in a host of its own (goal 1.10)"),
              against(own_host["extension_ms"].toDouble(), own_host["floor_ms"].toDouble(),
                      own_host["ratio"].toDouble()),
              baseline.was("host_of_its_own", "ratio"));

    // The whole process, from start to exit, against a minimal Qt program.
    const QByteArray dsn_setup = DSN_SETUP_PATH;
    const QByteArray library = "--library=" QBZETEXT_LIBRARY_PATH;
    qputenv("ODBCINI", work_path + "/odbc.ini");
    const int process_samples = quick ? 5 : 21;
    std::vector<double> dsn_setup_times, minimal_times;
    for (int i = 0; i <= process_samples; ++i) {
        const double ours = run_process_ms({dsn_setup, "--offscreen", "--accept", library});
        const double minimal = run_process_ms({FLOOR_PROGRAM_PATH});
        if (i > 0) { // the first of each fills the page cache
            dsn_setup_times.push_back(ours);
            minimal_times.push_back(minimal);
        }
    }
    results["process"] = pair_of(median(dsn_setup_times), median(minimal_times), "dsn_setup_ms",
                                 "minimal_qt_ms", 1.15, process_samples);
    print_row(QStringLiteral("dsn-setup --offscreen --accept / minimal Qt (goal 1.15)"),
              against(median(dsn_setup_times), median(minimal_times)),
              baseline.was("process", "ratio"));

    // --write against the read-only run of the same data source, each run on a file of its own,
    // all laid before the runs, so that no run meets a file changed a moment ago (which the
    // writer may treat as one another program is still writing) or a flush still pending.
    QJsonObject writing;
    for (const int sections : {10, 100, 1000}) {
        const QByteArray text = profile_with_sections(sections);
        const QByteArray dsn = "--dsn=dsn" + QByteArray::number(sections / 2);
        const int samples = quick ? 3 : 9;
        const auto file_of = [&](const char *run, int i) {
            return work.filePath(QStringLiteral("%1-%2-%3.ini").arg(run).arg(sections).arg(i));
        };
        for (int i = 0; i <= samples; ++i) {
            write_file(file_of("read", i), text);
            write_file(file_of("write", i), text);
        }
        QThread::msleep(500);
        std::vector<double> read_only, written;
        for (int i = 0; i <= samples; ++i) {
            qputenv("ODBCINI", QFile::encodeName(file_of("read", i)));
            const double reading =
                run_process_ms({dsn_setup, "--offscreen", "--accept", dsn, library});
            qputenv("ODBCINI", QFile::encodeName(file_of("write", i)));
            const double writing_ms =
                run_process_ms({dsn_setup, "--offscreen", "--accept", "--write", dsn, library});
            if (i > 0) {
                read_only.push_back(reading);
                written.push_back(writing_ms);
            }
        }
        const QString key = QString::number(sections);
        writing[key] = pair_of(median(written), median(read_only), "write_ms", "read_only_ms",
                               sections == 1000 ? 1.25 : 0, samples);
        print_row(QStringLiteral("--write / read-only, %1 sections%2")
                      .arg(sections)
                      .arg(sections == 1000 ? QStringLiteral(" (goal 1.25)") : QString()),
                  against(median(written), median(read_only)),
                  baseline.was("write", key + QStringLiteral("/ratio")));
    }
    results["write"] = writing;

    // One call of a data source whose seven settings all come from odbc.ini. Each round reads
    // another section, since the installer keeps what it read for a while.
    QJsonObject loading;
    for (const int sections : {10, 1000, 10000}) {
        const QString path = work.filePath(QStringLiteral("odbc-%1.ini").arg(sections));
        write_file(path, profile_with_sections(sections));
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
        const QString key = QString::number(sections);
        loading[key] = QJsonObject{{"call_ms", median(times)}, {"samples", samples}};
        print_row(QStringLiteral("one call, all from odbc.ini of %1 sections").arg(sections),
                  ms(median(times)),
                  baseline.was("loading_from_odbc_ini", key + "/call_ms", " ms"));
    }
    results["loading_from_odbc_ini"] = loading;

    // Memory: resident size per call over many calls, OK and Cancel in turn, after a warm-up.
    qputenv("ODBCINI", QFile::encodeName(work.filePath("odbc-10.ini")));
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
    results["memory"] = QJsonObject{{"rss_before_kib", double(before)},
                                    {"rss_after_kib", double(after)},
                                    {"calls", calls},
                                    {"growth_per_call_kib", per_call}};
    print_row(
        QStringLiteral("resident memory per call, %1 calls").arg(calls),
        QStringLiteral("%1 KiB (%2 KiB over them)").arg(per_call, 0, 'f', 3).arg(after - before),
        baseline.was("memory", "growth_per_call_kib", " KiB"));

    if (!json_path.isEmpty()) {
        QFile out(json_path);
        if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(results).toJson()) < 0)
            qFatal("cannot write %s", qPrintable(json_path));
        std::printf("results written to %s\n", qPrintable(json_path));
    }
    return 0;
}
