// Measures the extension side by side with the toolkit's floor: call to visible and call to
// return in this process and in a host of its own, in English and in German; the first call in a
// fresh host that has no application object, offscreen and on X servers; the whole dsn-setup
// process against a minimal Qt program; dsn-setup's --write against its read-only run; loading
// from odbc.ini files of growing size against the installer's own reads; the setup library
// through the installer; and memory per call. Prints a table, with the figures of an earlier run
// beside where one is given, and writes JSON.
//   bench [--json FILE] [--baseline FILE] [--quick] [--reset-runs N]
#include "first_calls.h"
#include "floor_dialog.h"
#include "process_timing.h"
#include "profile_files.h"
#include "report.h"
#include "setup_library.h"
#include "show_watch.h"

#include "odbc/installer/odbc_installer_api.h"
#include "settings/settings_table.h"
#include "support/extension_host.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

namespace {

struct Options
{
    QString json_path, baseline_path;
    bool quick = false;
    int reset_runs = -1;
};

long rss_kib()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// The language every row is measured in, whatever the machine's: English, the source texts'.
// The German rows set theirs in the hosts they run.
void pin_language()
{
    for (const char *name : {"LC_ALL", "LC_MESSAGES"})
        qunsetenv(name);
    qputenv("LANG", "C.UTF-8");
    qputenv("LANGUAGE", "en");
}

struct Medians
{
    double call_visible, floor_visible, call_returned, floor_returned;
};

// Medians of call's and floor's time to visible and to return, run in turn, so that drift hits
// both alike.
Medians in_turn(ShowWatch &watch, const std::function<void()> &call,
                const std::function<void()> &floor, int rounds)
{
    std::vector<double> calls, floors, call_returns, floor_returns;
    for (int i = 0; i < rounds; ++i) {
        const ShowWatch::Timing ours = watch.time(call);
        const ShowWatch::Timing bare = watch.time(floor);
        calls.push_back(ours.visible_ms);
        floors.push_back(bare.visible_ms);
        call_returns.push_back(ours.returned_ms);
        floor_returns.push_back(bare.returned_ms);
    }
    return {median(calls), median(floors), median(call_returns), median(floor_returns)};
}

// The host of its own, each run a fresh process: medians over the processes of their rounds'
// call and bare dialog, to visible and to return, and of the ratios.
struct OwnHost
{
    Medians times;
    double visible_ratio, returned_ratio;
};

OwnHost host_of_its_own(int processes, int rounds, const QStringList &arguments,
                        const QProcessEnvironment &environment)
{
    std::vector<double> columns[4], visible_ratios, returned_ratios;
    for (int i = 0; i < processes; ++i) {
        QProcess host;
        host.setProcessEnvironment(environment);
        host.start(QStringLiteral(OWN_HOST_PATH), QStringList{QString::number(rounds)} + arguments);
        if (!host.waitForFinished(120000) || host.exitCode() != 0)
            qFatal("own_host failed: %s", host.readAllStandardError().constData());
        const QList<QByteArray> figures = host.readAllStandardOutput().trimmed().split(' ');
        if (figures.size() != 4)
            qFatal("own_host printed no figures");
        for (int column = 0; column < 4; ++column)
            columns[column].push_back(figures[column].toDouble());
        visible_ratios.push_back(figures[0].toDouble() / figures[1].toDouble());
        returned_ratios.push_back(figures[2].toDouble() / figures[3].toDouble());
    }
    return {{median(columns[0]), median(columns[1]), median(columns[2]), median(columns[3])},
            median(visible_ratios),
            median(returned_ratios)};
}

QJsonObject own_host_row(const OwnHost &host, bool returned, double goal, int processes, int rounds)
{
    return {{"extension_ms", returned ? host.times.call_returned : host.times.call_visible},
            {"floor_ms", returned ? host.times.floor_returned : host.times.floor_visible},
            {"ratio", returned ? host.returned_ratio : host.visible_ratio},
            {"goal_ratio", goal},
            {"processes", processes},
            {"rounds", rounds}};
}

void print_own_host_row(const Baseline &baseline, const QString &measure, const QString &key,
                        const QJsonObject &row)
{
    print_row(measure,
              against(row["extension_ms"].toDouble(), row["floor_ms"].toDouble(),
                      row["ratio"].toDouble()),
              baseline.was(key, QStringLiteral("ratio")));
}

// The installer's own reads of a data source's seven settings: the floor of loading them.
class DirectReads
{
public:
    DirectReads()
    {
        // The installer the extension reads through; kept loaded, as the extension keeps it.
        if (void *library = dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_LOCAL))
            read_ = reinterpret_cast<imports::GetPrivateProfileString>(
                dlsym(library, imports::get_private_profile_string_symbol));
    }

    bool available() const { return read_ != nullptr; }

    // The settings' values in the table's order, the paths first.
    QStringList read_all(const QByteArray &dsn) const
    {
        QStringList values;
        char value[4096];
        for (const settings::Setting &setting : settings::all_settings) {
            const int length =
                read_(dsn.constData(), setting.key_read, "", value, int(sizeof value), "odbc.ini");
            values << QString::fromUtf8(value, length > 0 ? length : 0);
        }
        return values;
    }

private:
    imports::GetPrivateProfileString read_ = nullptr;
};

// The kept ratio, or the kept time of the call where no ratio was kept.
QString kept_loading(const Baseline &baseline, const QString &sections)
{
    const QString ratio =
        baseline.was(QStringLiteral("loading_from_odbc_ini"), sections + QStringLiteral("/ratio"));
    return !ratio.isEmpty() ? ratio
                            : baseline.was(QStringLiteral("loading_from_odbc_ini"),
                                           sections + QStringLiteral("/call_ms"), " ms");
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--json" && i + 1 < argc)
            options.json_path = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--baseline" && i + 1 < argc)
            options.baseline_path = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--quick")
            options.quick = true;
        else if (arg == "--reset-runs" && i + 1 < argc)
            options.reset_runs = std::atoi(argv[++i]);
    }
    const bool quick = options.quick;
    const Baseline baseline(options.baseline_path);
    pin_language();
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
              options.baseline_path.isEmpty() ? QString() : QStringLiteral("kept figure"));

    // Call to visible, new data source (no profile reads), against the floor.
    const int rounds = quick ? 15 : 101;
    auto call_new = [&] { call_extension(extension, {}); };
    auto floor = [&] {
        const std::unique_ptr<QDialog> dialog(new_floor_dialog());
        dialog->exec();
    };
    for (int i = 0; i < 5; ++i) { // warm-up of both
        watch.time(call_new);
        watch.time(floor);
    }
    // A row of the extension's call against the bare dialog, printed and kept under key.
    auto against_floor = [&](const char *key, const QString &measure, double ours, double bare,
                             double goal) {
        results[key] = pair_of(ours, bare, "extension_ms", "floor_ms", goal, rounds);
        print_row(measure, against(ours, bare), baseline.was(key, "ratio"));
    };
    const Medians empty = in_turn(watch, call_new, floor, rounds);
    against_floor("call_to_visible",
                  QStringLiteral("call to visible / bare QDialog, ratio (goal 1.05)"),
                  empty.call_visible, empty.floor_visible, 1.05);

    // The bare dialog's fields are empty, the call's show five paths: the same against a bare
    // dialog that shows what the call showed, to its Show and to the call's return, the floor
    // closed by the same means and deleted as the extension deletes its dialog.
    const QStringList shown_paths = watch.shown_paths;
    const FloorTexts shown_texts = watch.shown_texts;
    auto floor_with_paths = [&] {
        const std::unique_ptr<QDialog> dialog(new_floor_dialog(shown_paths, shown_texts));
        dialog->exec();
    };
    const Medians same = in_turn(watch, call_new, floor_with_paths, rounds);
    against_floor("call_to_visible_beside_shown_paths",
                  QStringLiteral("call to visible / bare QDialog showing the paths (goal 1.07)"),
                  same.call_visible, same.floor_visible, 1.07);
    against_floor("whole_call_beside_shown_paths",
                  QStringLiteral("whole call, start to return / the same (goal 1.10)"),
                  same.call_returned, same.floor_returned, 1.10);

    const int own_processes = quick ? 3 : 7;
    const QProcessEnvironment english = QProcessEnvironment::systemEnvironment();
    const OwnHost own = host_of_its_own(own_processes, rounds, {}, english);
    results["host_of_its_own"] = own_host_row(own, false, 1.10, own_processes, rounds);
    print_own_host_row(baseline, QStringLiteral("call to visible in a host of its own (goal 1.10)"),
                       QStringLiteral("host_of_its_own"), results["host_of_its_own"].toObject());

    // German: the catalogues are chosen once a process, so in hosts of their own, against a
    // bare dialog showing the German texts and the paths the call showed.
    QProcessEnvironment german = english;
    german.insert(QStringLiteral("LANGUAGE"), QStringLiteral("de"));
    const OwnHost in_german =
        host_of_its_own(own_processes, rounds, {QStringLiteral("same")}, german);
    results["german_call_to_visible"] = own_host_row(in_german, false, 0, own_processes, rounds);
    print_own_host_row(
        baseline, QStringLiteral("German: call to visible / German bare dialog, same paths"),
        QStringLiteral("german_call_to_visible"), results["german_call_to_visible"].toObject());
    results["german_whole_call"] = own_host_row(in_german, true, 0, own_processes, rounds);
    print_own_host_row(baseline, QStringLiteral("German: whole call / the same"),
                       QStringLiteral("german_whole_call"),
                       results["german_whole_call"].toObject());

    // The first call of a fresh host that has no application object, as the driver's is.
    const int first_call_runs = quick ? 5 : 51;
    const int reset_runs = options.reset_runs >= 0 ? options.reset_runs : quick ? 0 : 200;
    results["first_call"] = first_calls(baseline, shown_paths, first_call_runs, reset_runs);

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

    // One call of a data source whose seven settings all come from odbc.ini, against the
    // installer's seven reads of another section and the bare dialog showing what they read, in
    // turn. Each read takes a section not read before, since the installer keeps what it read
    // for a while.
    QJsonObject loading;
    const DirectReads direct;
    for (const int sections : {10, 1000, 10000}) {
        const QString path = work.filePath(QStringLiteral("odbc-%1.ini").arg(sections));
        write_file(path, profile_with_sections(sections));
        qputenv("ODBCINI", QFile::encodeName(path));
        const int samples = std::min(sections / 2, quick ? 5 : 9);
        std::vector<double> times, floors, reads;
        for (int i = 0; i < samples; ++i) {
            const int section = (sections / 2 - 1) * (i + 1) / samples;
            const QByteArray dsn = "dsn" + QByteArray::number(2 * section);
            QElapsedTimer clock;
            clock.start();
            call_extension(extension, {{"DSN", dsn}});
            times.push_back(clock.nsecsElapsed() / 1e6);
            if (!direct.available())
                continue;
            clock.restart();
            const QStringList values = direct.read_all("dsn" + QByteArray::number(2 * section + 1));
            reads.push_back(clock.nsecsElapsed() / 1e6);
            const std::unique_ptr<QDialog> dialog(
                new_floor_dialog(values.mid(0, qsizetype(settings::path_count)), shown_texts));
            dialog->exec();
            floors.push_back(clock.nsecsElapsed() / 1e6);
        }
        const QString key = QString::number(sections);
        loading[key] = QJsonObject{{"call_ms", median(times)},
                                   {"floor_ms", median(floors)},
                                   {"direct_reads_ms", median(reads)},
                                   {"ratio", floors.empty() ? 0 : median(times) / median(floors)},
                                   {"samples", samples}};
        print_row(QStringLiteral("one call from odbc.ini, %1 sections / 7 reads + bare dialog")
                      .arg(sections),
                  direct.available()
                      ? against(median(times), median(floors)) +
                            QStringLiteral(" (reads alone %1)").arg(ms(median(reads)))
                      : ms(median(times)) + QStringLiteral(" (no libodbcinst)"),
                  kept_loading(baseline, key));
    }
    results["loading_from_odbc_ini"] = loading;

    // The setup library through unixODBC, on files of its own.
    const QString setup_folder = work.filePath(QStringLiteral("setup"));
    QDir().mkpath(setup_folder);
    results["setup_library"] = setup_library_rows(baseline, setup_folder, quick ? 3 : 9);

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

    if (!options.json_path.isEmpty()) {
        QFile out(options.json_path);
        if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(results).toJson()) < 0)
            qFatal("cannot write %s", qPrintable(options.json_path));
        std::printf("results written to %s\n", qPrintable(options.json_path));
    }
    return 0;
}
