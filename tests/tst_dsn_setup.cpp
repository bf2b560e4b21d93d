// dsn-setup's command-line contract: exit codes, what it prints, and what it stores in odbc.ini.
#include "support/child_environment.h"
#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run
{
    int exit_code;
    QByteArray out;
    QByteArray err;
};

} // namespace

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
    void numbers_in_the_users_locale_data();
    void numbers_in_the_users_locale();
    void latin1_value_kept();

private:
    // Runs dsn-setup in the work folder; environment holds NAME=value to set, NAME to remove.
    Run run(const QStringList &arguments, const QStringList &environment = {});
    QString odbc_ini() const { return work.filePath("odbc.ini"); }

    QTemporaryDir work;
};

void DsnSetup::initTestCase()
{
    QVERIFY(work.isValid());
    QVERIFY(QDir(work.path()).mkpath("runtime"));
    QVERIFY(QDir(work.path()).mkpath("system"));
    QFile::setPermissions(work.filePath("runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

Run DsnSetup::run(const QStringList &arguments, const QStringList &environment)
{
    const QStringList defaults{"ODBCINI=" + odbc_ini(), "ODBCSYSINI=" + work.filePath("system"),
                               "XDG_RUNTIME_DIR=" + work.filePath("runtime"), "QT_QPA_PLATFORM"};
    QProcess process;
    process.setProcessEnvironment(child_environment(defaults + environment));
    process.setWorkingDirectory(work.path());
    process.start(QStringLiteral(DSN_SETUP_PATH), arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        qFatal("dsn-setup did not finish normally");
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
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
    // clang-format off
    QTest::newRow("OK") << QStringList{"--offscreen", "--accept", "--dsn", "cli"} << QStringList{} << 0 << empty_ok << none << none;
    QTest::newRow("attributes") << QStringList{"--offscreen", "--accept", "--dsn", "cli", "data_path=/srv/d", "rs_mem_size=1000"} << QStringList{} << 0
        << QByteArray() << QByteArray("DATA_PATH=/srv/d\nSORT_PATH=\nRS_PATH=\nBLOB_PATH=\nSORT_MEM_SIZE=4\nRS_MEM_SIZE=1000\n") << none;
    QTest::newRow("new data source") << QStringList{"--offscreen", "--accept"} << QStringList{} << 0
        << QByteArray() << "SCHEMA_PATH=" + here + "\nDATA_PATH=" + here + "\n" << none;
    QTest::newRow("Cancel") << QStringList{"--offscreen", "--cancel", "--dsn", "cli"} << QStringList{} << 1 << QByteArray("") << none << QByteArray("cancelled");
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
    if (exit_code == 0)
        QVERIFY2(!result.err.contains("dsn-setup:"), result.err.constData());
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
    const QByteArray stored = read_file(odbc_ini());
    for (const char *entry : {"schema_path=/srv/w", "data_path=\n", "sort_path=\n",
                              "rs_path=", "blob_path=", "sort_mem_size=64", "rs_mem_size=512",
                              "SQITARGET1=SCHEMA_PATH=/srv/w;DATA_PATH=;",
                              "SQIDRIVER1=zetodbc_sqi.dll", "SQICOUNT=1", "Driver", "/other"})
        QVERIFY2(stored.contains(entry), entry);
    QVERIFY(!stored.contains("/old"));

    const Run second = run({"--offscreen", "--accept", "--dsn", "saved"});
    QCOMPARE(second.exit_code, 0);
    QCOMPARE(second.out, first.out);
}

void DsnSetup::cancel_writes_nothing()
{
    QFile::remove(odbc_ini());
    const Run result = run({"--offscreen", "--cancel", "--write", "--dsn", "never"});
    QCOMPARE(result.exit_code, 1);
    QVERIFY(!read_file(odbc_ini()).contains("never"));
}

void DsnSetup::write_refused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("odbc_ini");
    QTest::addColumn<int>("exit_code");
    QTest::addColumn<QByteArray>("err_contains");

    const QString blocked = work.filePath("a-file/odbc.ini");
    // clang-format off
    QTest::newRow("bracket in the name") << QStringList{"--dsn", "bad]name"} << QString() << 2 << QByteArray("not a data source name the ODBC installer accepts: \"bad]name\"");
    QTest::newRow("name too long") << QStringList{"--dsn", QString(33, 'n')} << QString() << 2 << QByteArray("at most 32 characters");
    QTest::newRow("empty name") << QStringList{"--dsn", ""} << QString() << 2 << QByteArray("not a data source name");
    QTest::newRow("line break in a value") << QStringList{"--dsn", "broken", "schema_path=/a\nb=c"} << QString() << 3 << QByteArray("cannot store SCHEMA_PATH in odbc.ini: its value holds a line break");
    QTest::newRow("odbc.ini cannot be written") << QStringList{"--dsn", "blocked"} << blocked << 3 << QByteArray("the ODBC installer could not write odbc.ini: ");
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
    QVERIFY2(stored.contains("schema_path=/srv/caf\xe9\n"), stored.constData());
    QVERIFY2(stored.contains("SQITARGET1=SCHEMA_PATH=/srv/caf\xe9;DATA_PATH=;\n"),
             stored.constData());
}

QTEST_APPLESS_MAIN(DsnSetup)
#include "tst_dsn_setup.moc"
