// dsn-setup's command-line contract: exit codes, what it prints, and what it stores in odbc.ini.
#include "support/display_servers.h"
#include "support/dsn_setup_work.h"
#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <functional>

#include <unistd.h>

class DsnSetup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void command_line_data();
    void command_line();
    void write_then_read_back();
    void cancel_writes_nothing();
    void write_refused_data();
    void write_refused();
    void screenshots();
    void standard_output_fails_data();
    void standard_output_fails();
    void no_dialog_data();
    void no_dialog();
    void man_page_names_every_option();
    void numbers_in_the_users_locale_data();
    void numbers_in_the_users_locale();
    void latin1_value_kept();

private:
    // Runs dsn-setup in the work folder; environment holds NAME=value to set, NAME to remove.
    // child runs in the child process just before dsn-setup starts.
    Run run(const QStringList &arguments, const QStringList &environment = {},
            const std::function<void()> &child = {}, const QString &output_file = {});
    QString odbc_ini() const { return work.filePath("odbc.ini"); }

    DsnSetupWork work;
    XServer x_server;
    WaylandCompositor compositor;
};

void DsnSetup::initTestCase()
{
    QVERIFY(work.make());
    QVERIFY2(!x_server.display().isEmpty(), "Xvfb did not start");
    QVERIFY2(compositor.running(), compositor.log().constData());
}

Run DsnSetup::run(const QStringList &arguments, const QStringList &environment,
                  const std::function<void()> &child, const QString &output_file)
{
    QProcess process;
    process.setProcessEnvironment(work.environment(odbc_ini(), environment));
    process.setWorkingDirectory(work.path());
    if (child)
        process.setChildProcessModifier(child);
    if (!output_file.isEmpty())
        process.setStandardOutputFile(output_file);
    process.start(QStringLiteral(DSN_SETUP_PATH), arguments);
    return finish(process);
}

void DsnSetup::command_line_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<int>("exit_code");
    QTest::addColumn<QByteArray>("out");          // the whole of standard output, or
    QTest::addColumn<QByteArray>("out_contains"); // a part of it
    QTest::addColumn<QByteArray>("err_contains");

    const QByteArray here = QFile::encodeName(work.path());
    const QByteArray empty_ok =
        "SCHEMA_PATH=\nDATA_PATH=\nSORT_PATH=\nRS_PATH=\nBLOB_PATH=\n"
        "SORT_MEM_SIZE=4\nRS_MEM_SIZE=512\nSQITARGET1=SCHEMA_PATH=;DATA_PATH=;\n"
        "SQIDRIVER1=zetodbc_sqi.dll\nSQICOUNT=1\n";
    const QStringList no_display{"DISPLAY", "WAYLAND_DISPLAY"};
    const QByteArray none;
    // Where Qt could start no platform (it would abort the program), and where it can.
    const QStringList no_compositor{"DISPLAY", "WAYLAND_DISPLAY=no-compositor"};
    const QStringList live_x{"WAYLAND_DISPLAY", "DISPLAY=" + x_server.display()};
    const QStringList live_wayland{"DISPLAY", "WAYLAND_DISPLAY=" + compositor.socket_name(),
                                   "XDG_RUNTIME_DIR=" + compositor.runtime_dir()};
    const QStringList accept_cli{"--accept", "--dsn", "cli"};
    // clang-format off
    QTest::newRow("OK") << QStringList{"--offscreen", "--accept", "--dsn", "cli"} << QStringList{} << 0 << empty_ok << none << none;
    QTest::newRow("attributes") << QStringList{"--offscreen", "--accept", "--dsn", "cli", "data_path=/srv/d", "rs_mem_size=1000"} << QStringList{} << 0
        << QByteArray() << QByteArray("DATA_PATH=/srv/d\nSORT_PATH=\nRS_PATH=\nBLOB_PATH=\nSORT_MEM_SIZE=4\nRS_MEM_SIZE=1000\n") << none;
    QTest::newRow("new data source") << QStringList{"--offscreen", "--accept"} << QStringList{} << 0
        << QByteArray() << "SCHEMA_PATH=" + here + "\nDATA_PATH=" + here + "\n" << none;
    QTest::newRow("Cancel") << QStringList{"--offscreen", "--cancel", "--dsn", "cli"} << QStringList{} << 1 << QByteArray("") << none << QByteArray("dsn-setup: cancelled\n");
    QTest::newRow("--dsn=NAME") << QStringList{"--offscreen", "--accept", "--dsn=cli"} << QStringList{} << 0 << empty_ok << none << none;
    QTest::newRow("-- ends the options") << QStringList{"--offscreen", "--accept", "--dsn", "cli", "--", "-x=1", "data_path=--y"} << QStringList{} << 0 << QByteArray() << QByteArray("\nDATA_PATH=--y\n") << none;
    QTest::newRow("an option after -- is an attribute") << QStringList{"--dsn", "cli", "--", "--write"} << QStringList{} << 2 << QByteArray("") << none << QByteArray("dsn-setup: not a KEY=VALUE argument: --write\n");
    QTest::newRow("-V") << QStringList{"-V"} << QStringList{} << 0 << QByteArray("dsn-setup " DSN_SETUP_VERSION "\n") << none << none;
    QTest::newRow("--library=PATH") << QStringList{"--library=/nonexistent/lib.so", "--config-name"} << QStringList{} << 2 << QByteArray("") << none << QByteArray("cannot load the setup extension /nonexistent/lib.so");
    QTest::newRow("--dsn twice") << QStringList{"--dsn", "a", "--dsn=b"} << QStringList{} << 2 << QByteArray("") << none << QByteArray("dsn-setup: --dsn is given more than once\nusage:");
    QTest::newRow("DSN= beside --dsn") << QStringList{"--dsn", "a", "DSN=b"} << QStringList{} << 2 << QByteArray("") << none << QByteArray("name the data source with --dsn NAME, not DSN=b");
    QTest::newRow("KEY=VALUE without --dsn") << QStringList{"--offscreen", "--accept", "schema_path=/srv/zet"} << QStringList{} << 2 << QByteArray("") << none << QByteArray("KEY=VALUE arguments need --dsn NAME");
    QTest::newRow("--config-name with --dsn") << QStringList{"--config-name", "--dsn", "x"} << QStringList{} << 2 << QByteArray("") << none << QByteArray("dsn-setup: --dsn has no effect with --config-name\n");
    QTest::newRow("--config-name with --offscreen") << QStringList{"--offscreen", "--config-name"} << QStringList{} << 2 << QByteArray("") << none << QByteArray("--offscreen has no effect with --config-name");
    QTest::newRow("--help with --write") << QStringList{"--help", "--write"} << QStringList{} << 2 << QByteArray("") << none << QByteArray("--write has no effect with --help");
    QTest::newRow("--version with KEY=VALUE") << QStringList{"--version", "a=b"} << QStringList{} << 2 << QByteArray("") << none << QByteArray("KEY=VALUE arguments have no effect with --version");
    QTest::newRow("a flag with a value") << QStringList{"--write=yes", "--dsn", "x"} << QStringList{} << 2 << QByteArray("") << none << QByteArray("dsn-setup: --write takes no value\n");
    QTest::newRow("unknown short option") << QStringList{"-x"} << QStringList{} << 2 << QByteArray("") << none << QByteArray("dsn-setup: unknown option: -x\n");
    QTest::newRow("a name with a blank at its end") << QStringList{"--offscreen", "--accept", "--dsn", "sales "} << QStringList{} << 2 << QByteArray("") << none << QByteArray("dsn-setup: not a data source name odbc.ini can hold: \"sales \": it begins or ends with a blank");
    QTest::newRow("a name with a tab at its start") << QStringList{"--offscreen", "--accept", "--dsn", "\tsales"} << QStringList{} << 2 << QByteArray("") << none << QByteArray("begins or ends with a blank");
    QTest::newRow("a name with a bracket, without --write") << QStringList{"--offscreen", "--accept", "--dsn", "bad[name"} << QStringList{} << 2 << QByteArray("") << none << QByteArray("not a data source name the ODBC installer accepts");
    QTest::newRow("a value with a blank at its start") << QStringList{"--offscreen", "--accept", "--dsn", "a", "schema_path= /x"} << QStringList{} << 2 << QByteArray("") << none << QByteArray("dsn-setup: the value of schema_path begins or ends with a blank");
    QTest::newRow("a value with a line break") << QStringList{"--offscreen", "--accept", "--dsn", "a", "schema_path=/a\nSQICOUNT=99"} << QStringList{} << 2 << QByteArray("") << none << QByteArray("dsn-setup: the value of schema_path holds a line break");
    QTest::newRow("config name") << QStringList{"--config-name"} << QStringList{} << 0 << QByteArray("Software\\Quillbay ZET\\Configuration\n") << none << none;
    QTest::newRow("help") << QStringList{"--help"} << QStringList{} << 0 << QByteArray() << QByteArray("Example: dsn-setup") << none;
    QTest::newRow("version") << QStringList{"--version"} << QStringList{} << 0 << QByteArray("dsn-setup " DSN_SETUP_VERSION "\n") << none << none;
    QTest::newRow("not KEY=VALUE") << QStringList{"--dsn", "x", "bogus"} << QStringList{} << 2 << QByteArray("") << none << QByteArray("dsn-setup: not a KEY=VALUE argument: bogus\nusage: dsn-setup");
    QTest::newRow("empty key") << QStringList{"=value"} << QStringList{} << 2 << QByteArray("") << none << QByteArray("not a KEY=VALUE argument: =value\n");
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << QStringList{} << 2 << QByteArray("") << none << QByteArray("dsn-setup: unknown option: --frobnicate\nusage:");
    QTest::newRow("option without value") << QStringList{"--dsn"} << QStringList{} << 2 << QByteArray("") << none << QByteArray("--dsn needs a value\nusage:");
    QTest::newRow("accept and cancel") << QStringList{"--accept", "--cancel"} << QStringList{} << 2 << QByteArray("") << none << QByteArray("exclude each other");
    QTest::newRow("offscreen, nobody to press") << QStringList{"--offscreen", "--screenshot", "x.png"} << QStringList{} << 2 << QByteArray("") << none << QByteArray("--offscreen needs --accept or --cancel");
    QTest::newRow("write without a DSN") << QStringList{"--write", "--offscreen", "--accept"} << QStringList{} << 2 << QByteArray("") << none << QByteArray("--write needs --dsn NAME");
    QTest::newRow("no display") << QStringList{"--dsn", "cli"} << no_display << 2 << QByteArray("") << none << QByteArray("run it headless with --offscreen");
    QTest::newRow("no display, scripted") << QStringList{"--accept"} << no_display << 2 << QByteArray("") << none << QByteArray("no display");
    QTest::newRow("X server that does not answer") << QStringList{"--accept"} << QStringList{"WAYLAND_DISPLAY", "DISPLAY=:1999"} << 2 << QByteArray("") << none << QByteArray("no display");
    QTest::newRow("WAYLAND_DISPLAY without a compositor") << QStringList{"--accept"} << no_compositor << 2 << QByteArray("") << none << QByteArray("dsn-setup: no display");
    QTest::newRow("xcb without DISPLAY") << QStringList{"--accept"} << no_display + QStringList{"QT_QPA_PLATFORM=xcb"} << 2 << QByteArray("") << none << QByteArray("dsn-setup: no display");
    QTest::newRow("misspelt platform, live X server") << QStringList{"--accept"} << live_x + QStringList{"QT_QPA_PLATFORM=xbc"} << 2 << QByteArray("") << none << QByteArray("dsn-setup: no display");
    QTest::newRow("wayland;xcb, neither answers") << QStringList{"--accept"} << no_compositor + QStringList{"QT_QPA_PLATFORM=wayland;xcb"} << 2 << QByteArray("") << none << QByteArray("dsn-setup: no display");
    QTest::newRow("wayland;offscreen, no compositor") << accept_cli << no_compositor + QStringList{"QT_QPA_PLATFORM=wayland;offscreen"} << 0 << empty_ok << none << none;
    QTest::newRow("live X server") << accept_cli << live_x << 0 << empty_ok << none << none;
    QTest::newRow("Wayland compositor, only WAYLAND_DISPLAY") << accept_cli << live_wayland << 0 << empty_ok << none << none;
    QTest::newRow("extension missing") << QStringList{"--library", "/nonexistent/libqbzetext.so", "--config-name"} << QStringList{} << 2 << QByteArray("") << none << QByteArray("cannot load the setup extension /nonexistent/libqbzetext.so");
    // clang-format on
}

void DsnSetup::command_line()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(int, exit_code);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, out_contains);
    QFETCH(QByteArray, err_contains);

    const Run result = run(arguments, environment);
    QVERIFY2(result.exit_code == exit_code, result.err.constData());
    if (!out.isNull())
        QCOMPARE(result.out, out);
    QVERIFY2(result.out.contains(out_contains), result.out.constData());
    QVERIFY2(result.err.contains(err_contains), result.err.constData());
    if (exit_code == 0) // nothing of its own; Qt may warn
        for (const QByteArray &line : result.err.split('\n'))
            QVERIFY2(!line.startsWith("dsn-setup:") || line.startsWith("dsn-setup: Qt: "),
                     result.err.constData());
    else
        QVERIFY2(result.err.startsWith("dsn-setup: "), result.err.constData());
}

void DsnSetup::write_then_read_back()
{
    QFile::remove(odbc_ini());
    QFile file(odbc_ini());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[saved]\nDriver = zet\nschema_path = /old\n[other]\nschema_path = /other\n");
    file.close();

    const Run first = run({"--offscreen", "--accept", "--write", "--dsn", "saved",
                           "schema_path=/srv/w", "sort_path=", "sort_mem_size=64"});
    QVERIFY2(first.exit_code == 0, first.err.constData());
    // The entry the section had keeps its line; the others follow it; [other] stays.
    QCOMPARE(read_file(odbc_ini()),
             QByteArray("[saved]\nDriver = zet\nschema_path = /srv/w\ndata_path=\nsort_path=\n"
                        "rs_path=\nblob_path=\nsort_mem_size=64\nrs_mem_size=512\n"
                        "SQITARGET1=SCHEMA_PATH=/srv/w;DATA_PATH=;\nSQIDRIVER1=zetodbc_sqi.dll\n"
                        "SQICOUNT=1\n[other]\nschema_path = /other\n"));

    const Run second = run({"--offscreen", "--accept", "--dsn", "saved"});
    QCOMPARE(second.exit_code, 0);
    QCOMPARE(second.out, first.out);
}

void DsnSetup::cancel_writes_nothing()
{
    QFile::remove(odbc_ini());
    const Run result = run({"--offscreen", "--cancel", "--write", "--dsn", "never"});
    QCOMPARE(result.exit_code, 1);
    // Not even an empty one: unixODBC's reader makes the user's file where it reads a missing one.
    QVERIFY(!QFile::exists(odbc_ini()));
}

void DsnSetup::write_refused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("odbc_ini");
    QTest::addColumn<int>("exit_code");
    QTest::addColumn<QByteArray>("err_contains");

    const QString blocked = work.filePath("a-file/odbc.ini");
    const QString folder = work.filePath("a-folder");
    // clang-format off
    QTest::newRow("bracket in the name") << QStringList{"--dsn", "bad]name"} << QString() << 2 << QByteArray("not a data source name the ODBC installer accepts: \"bad]name\"");
    QTest::newRow("name too long") << QStringList{"--dsn", QString(33, 'n')} << QString() << 2 << QByteArray("at most 32 bytes");
    QTest::newRow("the installers' list as the name") << QStringList{"--dsn", "odbc data sources"} << QString() << 2 << QByteArray("a section the ODBC installers keep for themselves");
    QTest::newRow("empty name") << QStringList{"--dsn", ""} << QString() << 2 << QByteArray("not a data source name");
    QTest::newRow("line break in a value") << QStringList{"--dsn", "broken", "schema_path=/a\nb=c"} << QString() << 2 << QByteArray("the value of schema_path holds a line break");
    QTest::newRow("odbc.ini cannot be written") << QStringList{"--dsn", "blocked"} << blocked << 3 << QByteArray("cannot store the settings in " + QFile::encodeName(blocked) + ", which stays as it was: ");
    QTest::newRow("odbc.ini is a folder") << QStringList{"--dsn", "folder"} << folder << 3 << QByteArray("is not a regular file");
    // clang-format on
}

void DsnSetup::write_refused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, odbc_ini);
    QFETCH(int, exit_code);
    QFETCH(QByteArray, err_contains);

    QFile blocker(work.filePath("a-file"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(QDir(work.path()).mkpath("a-folder"));
    QFile::remove(this->odbc_ini());
    QStringList environment;
    if (!odbc_ini.isEmpty())
        environment << "ODBCINI=" + odbc_ini;
    const Run result =
        run(QStringList{"--offscreen", "--accept", "--write"} + arguments, environment);
    QVERIFY2(result.exit_code == exit_code, result.err.constData());
    QVERIFY2(result.err.contains(err_contains), result.err.constData());
    QVERIFY(read_file(this->odbc_ini()).isEmpty());
}

void DsnSetup::screenshots()
{
    const QString first = work.filePath("shot.png");
    const Run result = run({"--offscreen", "--cancel", "--dsn", "pictures", "--screenshot", first});
    QCOMPARE(result.exit_code, 1);
    for (const QString &path : {first, work.filePath("shot-2.png")}) {
        const QImage picture(path, "PNG");
        QVERIFY2(!picture.isNull(), qPrintable(path));
        QCOMPARE(picture.size() / picture.devicePixelRatio(), QSize(580, 310));
    }
    const Run unwritable =
        run({"--offscreen", "--accept", "--screenshot", work.filePath("a-file/shot.png")});
    QCOMPARE(unwritable.exit_code, 3);
    QVERIFY(unwritable.err.contains("cannot save the picture"));
    QVERIFY(unwritable.out.isEmpty());
}

void DsnSetup::standard_output_fails_data()
{
    QTest::addColumn<QString>("output_file");
    QTest::addColumn<int>("how"); // 0: output_file, 1: closed, 2: a pipe nobody reads
    QTest::addColumn<QByteArray>("err_contains");
    QTest::newRow("full") << "/dev/full" << 0 << QByteArray("No space left on device");
    QTest::newRow("closed") << QString() << 1 << QByteArray("it is closed");
    QTest::newRow("closed pipe") << QString() << 2 << QByteArray("Broken pipe");
}

// The write comes first and stays; the failed output is an output error, not a crash.
void DsnSetup::standard_output_fails()
{
    QFETCH(QString, output_file);
    QFETCH(int, how);
    QFETCH(QByteArray, err_contains);

    std::function<void()> child;
    if (how == 1)
        child = [] { ::close(STDOUT_FILENO); };
    if (how == 2)
        child = [] {
            int ends[2];
            if (::pipe(ends) == 0) {
                ::close(ends[0]);
                ::dup2(ends[1], STDOUT_FILENO);
                ::close(ends[1]);
            }
        };
    QFile::remove(odbc_ini());
    const Run result = run({"--offscreen", "--accept", "--write", "--dsn", "out", "rs_path=/r"}, {},
                           child, output_file);
    QVERIFY2(result.exit_code == 3, result.err.constData());
    QVERIFY2(result.err.startsWith("dsn-setup: cannot write to standard output: "),
             result.err.constData());
    QVERIFY2(result.err.contains(err_contains), result.err.constData());
    QVERIFY(read_file(odbc_ini())
                .startsWith("[out]\nschema_path=\ndata_path=\nsort_path=\n"
                            "rs_path=/r\n"));

    for (const QStringList &arguments : {QStringList{"--version"}, QStringList{"--help"}}) {
        const Run printing = run(arguments, {}, child, output_file);
        QCOMPARE(printing.exit_code, 3);
        QVERIFY2(printing.err.contains(err_contains), printing.err.constData());
    }
}

void DsnSetup::no_dialog_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("scripted") << QStringList{"--offscreen", "--accept", "--dsn", "x"};
    QTest::newRow("as under the driver's setup") << QStringList{"--dsn", "x", "--write"};
}

// An extension that returns without showing its dialog was not cancelled by anyone.
void DsnSetup::no_dialog()
{
    QFETCH(QStringList, arguments);
    QFile::remove(odbc_ini());
    const Run result =
        run(arguments + QStringList{"--library", QStringLiteral(NO_DIALOG_EXTENSION_PATH)},
            {"QT_QPA_PLATFORM=offscreen"});
    QVERIFY2(result.exit_code == 2, result.err.constData());
    QCOMPARE(result.err, QByteArray("dsn-setup: no dialog could be shown: the setup extension "
                                    "returned without one\n"));
    QVERIFY(result.out.isEmpty());
    QVERIFY(!QFile::exists(odbc_ini()));
}

// Every option --help names is in the manual page, which man renders without a warning.
void DsnSetup::man_page_names_every_option()
{
    const Run help = run({"--help"});
    QCOMPARE(help.exit_code, 0);
    QStringList options;
    const QRegularExpression option(QStringLiteral("(?<![\\w-])(--?[A-Za-z][\\w-]*|--)(?![\\w-])"));
    for (const auto &match : option.globalMatch(QString::fromUtf8(help.out)))
        options.append(match.captured(1));
    options.removeDuplicates();
    for (const char *expected : {"--dsn", "--write", "--help", "-h", "-V", "--"})
        QVERIFY2(options.contains(QLatin1String(expected)), expected);
    // Qt's warnings speak as dsn-setup does (Qt warns of a runtime folder that others may read).
    QVERIFY(QDir(work.path()).mkpath("open-runtime"));
    QFile::setPermissions(work.filePath("open-runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                              QFileDevice::ReadOther | QFileDevice::ExeOther);
    const Run warned =
        run({"--offscreen", "--accept"}, {"XDG_RUNTIME_DIR=" + work.filePath("open-runtime")});
    QCOMPARE(warned.exit_code, 0);
    QVERIFY2(warned.err.startsWith("dsn-setup: Qt: "), warned.err.constData());
    for (const QByteArray &line : warned.err.split('\n'))
        QVERIFY2(line.isEmpty() || line.startsWith("dsn-setup: "), line.constData());
    // It fits a terminal of 80 columns without wrapping.
    for (const QByteArray &line : (help.out + run({"--bad-option"}).err).split('\n'))
        QVERIFY2(line.size() <= 79, line.constData());

    QProcess man;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("MANWIDTH", "80");
    environment.insert("LC_ALL", "C.UTF-8");
    man.setProcessEnvironment(environment);
    man.start("man", {"--warnings", "-l", QStringLiteral(DSN_SETUP_MAN_PAGE)});
    QVERIFY2(man.waitForFinished(30000), "man did not finish");
    const QByteArray warnings = man.readAllStandardError();
    QCOMPARE(man.exitCode(), 0);
    QVERIFY2(warnings.isEmpty(), warnings.constData());
    // man hyphenates and justifies: compare the words without the line breaks.
    QString page = QString::fromUtf8(man.readAllStandardOutput());
    page.replace(QChar(0x2010), QLatin1Char('-')).replace(QChar(0x2212), QLatin1Char('-'));
    for (const char *section :
         {"SYNOPSIS", "OPTIONS", "EXIT STATUS", "ENVIRONMENT", "FILES", "EXAMPLES"})
        QVERIFY2(page.contains(QLatin1String("\n") + QLatin1String(section) + '\n'), section);
    for (const QString &name : options) {
        const QRegularExpression in_page(QStringLiteral("(?<![\\w-])") +
                                         QRegularExpression::escape(name) +
                                         QStringLiteral("(?![\\w-])"));
        QVERIFY2(page.contains(in_page), qPrintable(name));
    }
}

void DsnSetup::numbers_in_the_users_locale_data()
{
    QTest::addColumn<QString>("locale");
    for (const char *locale :
         {"ar_EG.UTF-8", "fa_IR.UTF-8", "bn_BD.UTF-8", "my_MM.UTF-8", "mr_IN.UTF-8", "de_DE.UTF-8"})
        QTest::newRow(locale) << locale;
}

// The toolkit takes the user's locale from the environment, glibc's locales installed or not.
void DsnSetup::numbers_in_the_users_locale()
{
    QFETCH(QString, locale);
    const Run result = run(
        {"--offscreen", "--accept", "--dsn", "locale", "sort_mem_size=60789", "rs_mem_size=12345"},
        {"LANG=" + locale, "LC_ALL=" + locale, "LC_NUMERIC", "LANGUAGE"});
    QVERIFY2(result.exit_code == 0, result.err.constData());
    QVERIFY2(result.out.contains("\nSORT_MEM_SIZE=60789\nRS_MEM_SIZE=12345\n"),
             result.out.constData());
}

// A value that is not UTF-8 goes back to odbc.ini byte for byte when the user leaves it alone.
void DsnSetup::latin1_value_kept()
{
    write_file(odbc_ini(), "[latin1]\nschema_path = /srv/caf\xe9\n");
    const Run result = run({"--offscreen", "--accept", "--write", "--dsn", "latin1"});
    QVERIFY2(result.exit_code == 0, result.err.constData());
    QVERIFY2(result.out.startsWith("SCHEMA_PATH=/srv/caf\xe9\n"), result.out.constData());
    const QByteArray stored = read_file(odbc_ini());
    QVERIFY2(stored.contains("schema_path = /srv/caf\xe9\n"), stored.constData());
    QVERIFY2(stored.contains("SQITARGET1=SCHEMA_PATH=/srv/caf\xe9;DATA_PATH=;\n"),
             stored.constData());
}

QTEST_APPLESS_MAIN(DsnSetup)
#include "tst_dsn_setup.moc"
