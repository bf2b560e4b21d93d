/*
 * Measures a quiet configure of one data source in a 10,000-section odbc.ini in two ways. First it
 * times whole processes in pairs, the configure program against odbcinst, each run on its own copy
 * of the file, and compares the medians. Then it runs the configure program under strace, once
 * quietly and once with the dialog, and count_parses works out from the trace how often the file
 * was parsed. The files have to be written and settled before the first run, and ODBCSYSINI has to
 * stay set through all the runs. A missing tool skips its part and leaves its keys out of the
 * results.
 */
#include "setup_library.h"

#include "process_timing.h"
#include "profile_files.h"
#include "show_watch.h"

#include "support/display_servers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace {

constexpr int sections = 10000;
const QByteArray driver = "Quillbay ZET";
// This is dsn5000, halfway through dsn0 to dsn9999.
const QByteArray configured_dsn = "dsn" + QByteArray::number(sections / 2);

// Sets a variable for the programs this process runs, and puts the old value back.
class Variable
{
public:
    Variable(const char *name, const QByteArray &value) : name_(name), old_(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~Variable() { qputenv(name_, old_); }
    Variable(const Variable &) = delete;
    Variable &operator=(const Variable &) = delete;

private:
    // Only the pointer is kept, so the name has to outlive the object; the callers here pass
    // string literals.
    const char *name_;
    QByteArray old_;
};

// How often a traced run parsed path. unixODBC's and iODBC's readers open it without O_NOFOLLOW,
// once a parse (unixODBC's profile functions once more to append, reading nothing). The setup
// library's writer opens it with O_NOFOLLOW: its first reading is the edit's parse, its later
// ones compare the file's bytes with that reading (before the rename and after it), and its
// other openings look at the file without reading.
struct Parses
{
    int installer = 0;
    int writer = 0;
    // Counts each successful opening of the path, whether or not anything was then read from it.
    int openings = 0;

    // With installer 2 and writer 3 this gives 3, since the writer's second and third readings are
    // comparisons.
    int parses() const { return installer + (writer > 0 ? 1 : 0); }
};

// Replays the trace line by line, following each descriptor of path from its opening to its close.
// An opening is put down to a reader or to the writer by its flags, and counts as a reading once a
// read has returned bytes. Gives nothing when the trace cannot be opened.
std::optional<Parses> count_parses(const QString &trace_file, const QString &path)
{
    QFile trace(trace_file);
    if (!trace.open(QIODevice::ReadOnly))
        return std::nullopt;
    // "PID name(args) = result", or its halves "PID name(args <unfinished ...>" and
    // "PID <... name resumed>rest) = result" where threads interleave.
    static const QRegularExpression call(
        QStringLiteral(R"re(^(?:(\d+)\s+)?(?:<\.\.\. (\w+) resumed>|(\w+)\()(.*)$)re"));
    // The result has to be a plain number at the end of the line, so a failed opening, "= -1
    // ENOENT (...)", does not match.
    static const QRegularExpression opened(
        QStringLiteral(R"re(^"((?:[^"\\]|\\.)*)".* = (\d+)$)re"));
    static const QRegularExpression result(QStringLiteral(R"re(= (-?\d+)(?: \w+.*)?$)re"));
    std::map<QString, QString> unfinished; // by process: the call's first half
    struct OpenFile
    {
        bool writers = false;
        bool read = false;
    };
    std::map<int, OpenFile> open_files; // by descriptor of path
    Parses counted;
    // A descriptor counts once however many reads it took, and not at all if no read returned
    // data.
    auto count = [&](const OpenFile &file) {
        if (file.read)
            ++(file.writers ? counted.writer : counted.installer);
    };
    auto close_file = [&](int fd) {
        const auto file = open_files.find(fd);
        if (file == open_files.end())
            return;
        count(file->second);
        // The kernel hands out closed descriptor numbers again, so an entry left here would credit
        // path with another file's reads.
        open_files.erase(file);
    };
    while (!trace.atEnd()) {
        const QString line = QString::fromLocal8Bit(trace.readLine()).trimmed();
        const QRegularExpressionMatch match = call.match(line);
        if (!match.hasMatch())
            continue;
        const QString process = match.captured(1);
        QString name = match.captured(3), rest = match.captured(4);
        // Joins the two halves: "7 read(5, <unfinished ...>" and then "7 <... read resumed>"abc",
        // 4096) = 3" give the name read and the rest "5, "abc", 4096) = 3", as if the call had
        // been on one line.
        if (!match.captured(2).isEmpty()) {
            name = match.captured(2);
            rest = unfinished[process] + rest;
            unfinished.erase(process);
        } else if (rest.endsWith(QLatin1String("<unfinished ...>"))) {
            unfinished[process] = rest.chopped(int(qstrlen("<unfinished ...>")));
            continue;
        }
        if (name == QLatin1String("open") || name == QLatin1String("openat")) {
            // Drops openat's directory argument, so that the text starts with the quoted path as
            // the pattern expects: "AT_FDCWD, "/a/b", O_RDONLY) = 3" becomes ""/a/b", O_RDONLY) =
            // 3".
            const QString arguments = name == QLatin1String("openat")
                                          ? rest.mid(rest.indexOf(QLatin1Char(',')) + 1).trimmed()
                                          : rest;
            const QRegularExpressionMatch file = opened.match(arguments);
            // The path is compared as the trace spells it, so the caller has to pass it exactly as
            // the program opens it.
            if (file.hasMatch() && file.captured(1) == path) {
                ++counted.openings;
                open_files[file.captured(2).toInt()] = {
                    arguments.contains(QLatin1String("O_NOFOLLOW")), false};
            }
        } else if (name == QLatin1String("read") || name == QLatin1String("pread64")) {
            const int fd = rest.section(QLatin1Char(','), 0, 0).toInt();
            const QRegularExpressionMatch returned = result.match(rest);
            const auto file = open_files.find(fd);
            // A read that returns 0 at the end of the file, or fails with -1, does not make the
            // opening a reading.
            if (file != open_files.end() && returned.hasMatch() && returned.captured(1).toInt() > 0)
                file->second.read = true;
        } else if (name == QLatin1String("close")) {
            close_file(rest.section(QLatin1Char(')'), 0, 0).toInt());
        }
    }
    // Descriptors with no close in the trace are still in the map and are counted here.
    for (const auto &[fd, file] : open_files)
        count(file);
    return counted;
}

// One traced run of program; nothing when it could not run or did not succeed.
std::optional<Parses> traced_run(const QString &strace, const QString &folder,
                                 const QProcessEnvironment &environment,
                                 const QStringList &tracee_environment, const QStringList &program,
                                 const QString &odbc_ini)
{
    const QString trace_file = QDir(folder).filePath(QStringLiteral("trace"));
    // strace follows threads and child processes with -f. The traced calls are the ones
    // count_parses handles, so a call added to one has to be added to the other.
    QStringList arguments{
        QStringLiteral("-f"), QStringLiteral("-qq"),
        QStringLiteral("-o"), trace_file,
        QStringLiteral("-e"), QStringLiteral("trace=open,openat,read,pread64,close")};
    // -E sets the variable for the traced program alone; in the run's own environment an
    // LD_PRELOAD would load into strace too.
    for (const QString &variable : tracee_environment)
        arguments << QStringLiteral("-E") << variable;
    arguments << QStringLiteral("--") << program;
    QProcess run;
    run.setProcessEnvironment(environment);
    run.start(strace, arguments);
    // False both when strace could not start and when two minutes have passed; the second wait
    // collects the killed process.
    if (!run.waitForFinished(120000)) {
        run.kill();
        run.waitForFinished();
        return std::nullopt;
    }
    // strace exits with the traced program's own status, so this also catches a configure that
    // failed.
    if (run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
        std::fprintf(stderr, "traced run failed: %s %s\n", run.readAllStandardOutput().constData(),
                     run.readAllStandardError().left(400).constData());
        return std::nullopt;
    }
    return count_parses(trace_file, odbc_ini);
}

QString parses_text(const std::optional<Parses> &parses)
{
    if (!parses)
        return QStringLiteral("not measured");
    // Installer 2 and writer 3 read as "3 (installer 2, writer's edit 1; 2 rereads, ...)"; the max
    // keeps rereads at 0 when the writer read nothing.
    return QStringLiteral("%1 (installer %2, writer's edit %3; %4 rereads, %5 openings)")
        .arg(parses->parses())
        .arg(parses->installer)
        .arg(parses->writer > 0 ? 1 : 0)
        .arg(std::max(parses->writer - 1, 0))
        .arg(parses->openings);
}

} // namespace

QJsonObject setup_library_rows(const Baseline &baseline, const QString &folder, int samples)
{
    const QDir dir(folder);
    dir.mkpath(QStringLiteral("system"));
    // The driver, its setup library the one this build made.
    write_file(dir.filePath(QStringLiteral("system/odbcinst.ini")),
               "[ODBC Drivers]\n" + driver + " = Installed\n\n[" + driver +
                   "]\nDriver = /usr/lib/nonexistent/libzetodbc.so\nSetup = " SETUP_LIBRARY_PATH
                   "\n");
    const QString template_file = dir.filePath(QStringLiteral("template.ini"));
    // Cutting off the "[dsn0]" line leaves the seven settings alone, which then belong to [added].
    write_file(template_file, "[added]\nDriver = " + driver + "\n" +
                                  profile_with_sections(1).mid(int(qstrlen("[dsn0]\n"))));
    const QByteArray text = profile_with_sections(sections);
    const auto file_of = [&](const char *run, int i) {
        return dir.filePath(QStringLiteral("%1-%2.ini").arg(run).arg(i));
    };
    // One file a run, as each run changes the file it is given; samples + 1 of each, because run 0
    // is not counted.
    for (int i = 0; i <= samples; ++i) {
        write_file(file_of("configure", i), text);
        write_file(file_of("odbcinst", i), text);
    }
    write_file(file_of("quiet-traced", 0), text);
    write_file(file_of("dialog-traced", 0), text);
    // The setup library takes a file changed a moment ago for one another program is still
    // writing, and waits for it to settle.
    QThread::msleep(1000);

    // Lives until the function returns, so both the timed and the traced programs find the driver
    // in the odbcinst.ini written above.
    const Variable system_files("ODBCSYSINI", QFile::encodeName(dir.filePath("system")));
    const QString odbcinst = QStandardPaths::findExecutable(QStringLiteral("odbcinst"));
    const QByteArray dsn_attribute = "DSN=" + configured_dsn;
    const QByteArrayList configure{CONFIG_DATA_SOURCE_PATH, "2", driver, dsn_attribute,
                                   "schema_path=/srv/moved/schema"};
    QJsonObject results;
    if (odbcinst.isEmpty()) {
        print_row(QStringLiteral("quiet ConfigDSN configure / odbcinst -i -s"),
                  QStringLiteral("skipped: odbcinst is not installed"));
    } else {
        std::vector<double> configured, added;
        for (int i = 0; i <= samples; ++i) {
            double configure_ms = 0, odbcinst_ms = 0;
            {
                // The inner blocks end each ODBCINI before the next begins, so neither program
                // sees the other's file.
                const Variable file("ODBCINI", QFile::encodeName(file_of("configure", i)));
                configure_ms = run_process_ms(configure);
            }
            {
                const Variable file("ODBCINI", QFile::encodeName(file_of("odbcinst", i)));
                odbcinst_ms = run_process_ms({QFile::encodeName(odbcinst), "-i", "-s", "-f",
                                              QFile::encodeName(template_file)});
            }
            if (i > 0) { // the first of each fills the page cache
                configured.push_back(configure_ms);
                added.push_back(odbcinst_ms);
            }
        }
        results["quiet_configure"] = pair_of(median(configured), median(added), "config_dsn_ms",
                                             "odbcinst_ms", 0.30, samples);
        print_row(
            QStringLiteral("quiet ConfigDSN, 10,000 sections / odbcinst -i -s (goal 0.30)"),
            against(median(configured), median(added)),
            baseline.was(QStringLiteral("setup_library"), QStringLiteral("quiet_configure/ratio")));
    }

    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty()) {
        print_row(QStringLiteral("odbc.ini parses of ConfigDSN"),
                  QStringLiteral("skipped: strace is not installed"));
        return results;
    }
    // Copied while system_files is in force, so ODBCSYSINI reaches the traced programs as well.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ODBCINI"), file_of("quiet-traced", 0));
    QStringList program;
    for (const QByteArray &argument : configure)
        program << QString::fromLocal8Bit(argument);
    const std::optional<Parses> quiet =
        traced_run(strace, folder, environment, {}, program, file_of("quiet-traced", 0));

    // With a window handle the dialog shows on an X server, where the library lets it; a
    // library loaded into the caller presses its OK.
    const XServer x_server;
    std::optional<Parses> dialog;
    if (!x_server.display().isEmpty()) {
        // Any display named in the caller's environment goes first, so that the dialog shows on
        // the server started here.
        for (const QString &name : display_variables)
            environment.remove(name);
        environment.insert(QStringLiteral("DISPLAY"), x_server.display());
        environment.insert(QStringLiteral("ODBCINI"), file_of("dialog-traced", 0));
        // Goes in after the program's path and before its arguments; the quiet run, which shares
        // this list, is already over.
        program.insert(1, QStringLiteral("--window"));
        dialog = traced_run(strace, folder, environment,
                            {QStringLiteral("LD_PRELOAD=" ACCEPT_ON_SHOW_PATH)}, program,
                            file_of("dialog-traced", 0));
    }
    QJsonObject parses{{"goal_with_dialog", 3}, {"sections", sections}};
    // A run that failed leaves its keys out, so that a later comparison does not take it for zero
    // parses.
    if (quiet) {
        parses["quiet"] = quiet->parses();
        parses["quiet_openings"] = quiet->openings;
    }
    if (dialog) {
        parses["with_dialog"] = dialog->parses();
        parses["with_dialog_openings"] = dialog->openings;
    }
    results["parses"] = parses;
    print_row(QStringLiteral("odbc.ini parses, quiet ConfigDSN, 10,000 sections"),
              parses_text(quiet),
              baseline.was(QStringLiteral("setup_library"), QStringLiteral("parses/quiet")));
    // "Skipped" here means there was no display; a traced run that failed reads "not measured"
    // instead.
    print_row(QStringLiteral("the same, ConfigDSN with the dialog accepted (goal 3)"),
              x_server.display().isEmpty() ? QStringLiteral("skipped: Xvfb did not start")
                                           : parses_text(dialog),
              baseline.was(QStringLiteral("setup_library"), QStringLiteral("parses/with_dialog")));
    return results;
}
