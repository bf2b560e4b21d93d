#include "first_calls.h"

#include "show_watch.h"

#include "support/display_servers.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

// One first call: its milliseconds from the load to the return, or what went wrong instead.
struct FirstCall
{
    // Left at 0 where failure is set; an empty failure is what marks a success.
    double ms = 0;
    QByteArray failure;
};

// Runs one host to its end. The time is the host's own figure, so starting the process is not in
// it. The checks run from hang through crash and exit code to output, since each later one means
// something only once the earlier ones have passed.
FirstCall first_call(const QProcessEnvironment &environment, const char *extension)
{
    QProcess host;
    host.setProcessEnvironment(environment);
    host.setStandardErrorFile(QProcess::nullDevice());
    host.start(QStringLiteral(FIRST_CALL_HOST_PATH),
               {QString::fromLocal8Bit(extension), QStringLiteral(ACCEPT_ON_SHOW_PATH)});
    if (!host.waitForFinished(30000)) {
        // Waits again after the kill, so that the process is reaped before its QProcess is
        // destroyed.
        host.kill();
        host.waitForFinished();
        return {0, "hung"};
    }
    if (host.exitStatus() != QProcess::NormalExit)
        return {0, "crashed"};
    if (host.exitCode() != 0)
        return {0, "exit " + QByteArray::number(host.exitCode())};
    // A line such as "41.250000 0 1" gives three fields: milliseconds, result and pair count. The
    // last only has to be there; its value is not used.
    const QList<QByteArray> figures = host.readAllStandardOutput().trimmed().split(' ');
    if (figures.size() != 3)
        return {0, "no figures"};
    // The host's call returns without a dialog where the toolkit could not start.
    if (figures[1] != "0")
        return {0, "no dialog (" + figures[1] + ")"};
    return {figures[0].toDouble(), {}};
}

// The runs of one host in one way, and what went wrong in the others.
struct Series
{
    std::vector<double> times;
    std::map<QByteArray, int> failures;
    int runs = 0;

    // Counts the run in any case, but keeps a time only for a success with timed set, so times can
    // hold fewer entries than runs less failures.
    void add(const FirstCall &call, bool timed = true)
    {
        ++runs;
        if (!call.failure.isEmpty())
            ++failures[call.failure];
        else if (timed)
            times.push_back(call.ms);
    }
    int failed() const
    {
        int count = 0;
        for (const auto &[kind, of_kind] : failures)
            count += of_kind;
        return count;
    }
    QJsonObject failure_kinds() const
    {
        QJsonObject kinds;
        for (const auto &[kind, count] : failures)
            kinds[QString::fromLatin1(kind)] = count;
        return kinds;
    }
};

struct Way
{
    // Names the way in the JSON and in the baseline lookup, so a renamed key no longer finds the
    // ratio kept under the old name.
    const char *key;
    QString label;
    double goal;
    QProcessEnvironment environment;
    Series extension, stand_in;
};

// What the ways share: this process's environment without the display variables, so that no host
// picks up the machine's display from them. Each X way then adds the DISPLAY of its own server.
QProcessEnvironment host_environment(const QStringList &shown_paths)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : display_variables)
        environment.remove(name);
    environment.insert(QStringLiteral("BENCH_SHOWN_PATHS"), shown_paths.join(QLatin1Char('\n')));
    return environment;
}

// Begins with a comma so that it can follow the count, as in "3 of 51 failed, 2 crashed, 1 hung";
// empty when nothing failed.
QString failures_text(const Series &series)
{
    QString text;
    for (const auto &[kind, count] : series.failures)
        text += QStringLiteral(", %1 %2").arg(count).arg(QString::fromLatin1(kind));
    return text;
}

} // namespace

QJsonObject first_calls(const Baseline &baseline, const QStringList &shown_paths, int runs,
                        int extra_resetting_runs)
{
    const XServer steady;
    const XServer resetting({}, XServer::Resets::after_last_client);
    const QProcessEnvironment base = host_environment(shown_paths);
    std::vector<Way> ways;
    ways.push_back({"offscreen", QStringLiteral("offscreen"), 1.03, base, {}, {}});
    ways.back().environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const auto &[server, key, label, goal] :
         {std::tuple{&steady, "x_noreset", "Xvfb -noreset", 1.03},
          std::tuple{&resetting, "x_resetting", "Xvfb that resets", 1.05}}) {
        // A server without a display drops its way: a line is printed, but the JSON gets no entry
        // for it.
        if (server->display().isEmpty()) {
            print_row(QStringLiteral("first call, fresh host, %1").arg(QLatin1String(label)),
                      QStringLiteral("skipped: Xvfb did not start"));
            continue;
        }
        ways.push_back({key, QString::fromLatin1(label), goal, base, {}, {}});
        ways.back().environment.insert(QStringLiteral("DISPLAY"), server->display());
    }

    // Round 0 fills the page cache; each round takes the ways in turn, and its pair in the
    // other order from the round before, so that drift and order hit both alike.
    for (int round = 0; round <= runs; ++round) {
        for (Way &way : ways) {
            const bool extension_first = round % 2 == 0;
            for (int turn = 0; turn < 2; ++turn) {
                const bool extension = (turn == 0) == extension_first;
                const FirstCall call = first_call(
                    way.environment, extension ? QBZETEXT_LIBRARY_PATH : STAND_IN_EXTENSION_PATH);
                if (round > 0)
                    (extension ? way.extension : way.stand_in).add(call);
            }
        }
    }
    // With 51 rounds and 200 extra runs the extension's run count reaches 251 here, while at most
    // 51 times feed its median.
    for (Way &way : ways) {
        if (std::string(way.key) != "x_resetting")
            continue;
        // Counted for failures only: the medians stay those of the interleaved pairs.
        for (int run = 0; run < extra_resetting_runs; ++run)
            way.extension.add(first_call(way.environment, QBZETEXT_LIBRARY_PATH), false);
    }

    QJsonObject results;
    for (const Way &way : ways) {
        const double ours = median(way.extension.times), floor = median(way.stand_in.times);
        // The runs given here are the pairs; extension_runs below also counts the extra runs on
        // the resetting server.
        QJsonObject row = pair_of(ours, floor, "extension_ms", "stand_in_ms", way.goal, runs);
        row["extension_runs"] = way.extension.runs;
        row["extension_failures"] = way.extension.failed();
        row["stand_in_failures"] = way.stand_in.failed();
        if (!way.extension.failures.empty())
            row["extension_failure_kinds"] = way.extension.failure_kinds();
        if (!way.stand_in.failures.empty())
            row["stand_in_failure_kinds"] = way.stand_in.failure_kinds();
        results[QString::fromLatin1(way.key)] = row;
        // A ratio is shown only with a time above 0 on both sides, which also keeps the division
        // from a zero floor.
        QString figure = ours > 0 && floor > 0 ? against(ours, floor)
                                               : QStringLiteral("no first call succeeded");
        figure += QStringLiteral("; %1 of %2 failed%3")
                      .arg(way.extension.failed())
                      .arg(way.extension.runs)
                      .arg(failures_text(way.extension));
        if (way.stand_in.failed() > 0)
            figure += QStringLiteral("; stand-in %1 of %2 failed%3")
                          .arg(way.stand_in.failed())
                          .arg(way.stand_in.runs)
                          .arg(failures_text(way.stand_in));
        print_row(QStringLiteral("first call, fresh host, %1 / stand-in (goal %2)")
                      .arg(way.label)
                      .arg(way.goal, 0, 'f', 2),
                  figure,
                  baseline.was(QStringLiteral("first_call"), way.key + QStringLiteral("/ratio")));
    }
    return results;
}
