// dsn-setup: sets up a data source of the Quillbay ZET driver with its setup extension, the way
// the driver's data-source setup does: attribute list in, extension called, pairs out.
#include "command_line.h"
#include "data_source_store.h"
#include "dialog_script.h"
#include "dialog_watch.h"
#include "extension_library.h"
#include "help_text.h"
#include "host_side/host_call.h"
#include "odbc/ini_file/entry_rules.h"
#include "odbc/ini_file/storable_text.h"
#include "options.h"
#include "standard_output.h"
#include "toolkit/application.h"
#include "toolkit/platform_choice/qt_platform.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

enum ExitCode { ok = 0, cancelled = 1, usage_error = 2, output_error = 3 };

void complain(const QString &message)
{
    std::fprintf(stderr, "dsn-setup: %s\n", qPrintable(message));
}

// Qt's own warnings speak as this program's messages do, marked as Qt's; one that tells the user
// nothing to act on stays away.
void complain_for_qt(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (!uninformative_qt_message(message))
        complain(QStringLiteral("Qt: ") + message);
}

int fail(ExitCode code, const QString &message)
{
    complain(message);
    return code;
}

int print_or_fail(const QByteArray &text)
{
    const QString error = print(text);
    return error.isEmpty() ? ok : fail(output_error, error);
}

// The attribute list the extension is called with: the name first, then the attributes given.
text_rules::Attributes call_attributes(const Options &options)
{
    text_rules::Attributes attributes;
    if (options.dsn)
        attributes.push_back({"DSN", options.dsn->toStdString()});
    attributes.insert(attributes.end(), options.attributes.begin(), options.attributes.end());
    return attributes;
}

// The longest entry line the store reads back whole.
#ifdef _WIN32
constexpr qsizetype longest_line = odbc_ini::any_length; // the registry's values
#else
constexpr qsizetype longest_line = odbc_ini::unixodbc_longest_line;
#endif

// A name that odbc.ini could not hold as given, or an attribute that the driver's setup library
// would refuse (one odbc.ini could not hold, or a number the dialog would show as another), is
// refused before anything is read or shown: the attributes reach the store only through the
// dialog, whose spin boxes would quietly clamp a number out of range.
QString attribute_error(const Options &options)
{
    if (options.dsn) {
        const QString error = data_source_name_error(*options.dsn);
        if (!error.isEmpty())
            return error;
    }
    const std::string why = odbc_ini::unstorable_entry(options.attributes, longest_line);
    if (why.empty())
        return {};
    return QString::fromStdString(why) +
           (options.write ? QStringLiteral("; nothing is written") : QString());
}

// One KEY=value line a pair; a line break in a value would make lines of its own.
QString print_pairs(const text_rules::Attributes &pairs)
{
    QByteArray text;
    for (const auto &[key, value] : pairs) {
        if (value.find_first_of("\r\n") != std::string::npos)
            return QStringLiteral("cannot print %1: its value holds a line break")
                .arg(QString::fromLatin1(key.c_str()));
        text += QByteArray::fromStdString(key + '=' + value + '\n');
    }
    return print(text);
}

// Calls the extension as the driver's setup does, with script acting on the dialog if given.
int call_extension(const Options &options, const ExtensionLibrary &extension,
                   const DialogScript *script)
{
    // A new data source reads nothing of the store. The guard is let go as the dialog shows, so
    // that writers wait no longer than the reading.
    QString lock_error;
    const std::unique_ptr<SettingsReading> reading =
        options.dsn ? hold_for_reading(*options.dsn, complain, &lock_error)
                    : std::make_unique<SettingsReading>();
    if (!reading)
        return fail(output_error, lock_error);
    const DialogWatch watch([&reading] { reading->release(); });
    const host_call::Result call = host_call::call(
        extension.complete_info, text_rules::attribute_string(call_attributes(options)));
    reading->release();
    if (!call.called)
        return fail(output_error, QStringLiteral("out of memory"));
    if (script && !script->error().isEmpty())
        return fail(output_error, script->error());
    if (call.code != QBZETEXT_APPENDED) {
        if (!watch.shown())
            return fail(usage_error, QStringLiteral("no dialog could be shown: the setup "
                                                    "extension returned without one"));
        return fail(cancelled, QStringLiteral("cancelled"));
    }

    // The file first: a standard output that cannot be written must not cost the settings.
    // The pairs are printed even when the write failed, so that nothing typed is lost.
    const QString write_error =
        options.write ? store_pairs(*options.dsn, call.pairs, complain) : QString();
    const QString print_error = print_pairs(call.pairs);
    for (const QString &error : {write_error, print_error}) {
        if (!error.isEmpty())
            complain(error);
    }
    return write_error.isEmpty() && print_error.isEmpty() ? ok : output_error;
}

// Qt's Wayland client can deadlock as its connection closes: ~QApplication stops one event
// thread while it waits in wl_display_read_events for the other, which polls on, and with a
// freshly started compositor a run now and then hangs there. Everything is written and flushed
// by then, so the program ends without that teardown.
[[noreturn]] void end_without_wayland_teardown(int code)
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}

int set_up(int argc, char **argv, const Options &options, const ExtensionLibrary &extension)
{
    if (options.offscreen)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const toolkit::QtPlatformChoice platform = toolkit::qt_platform_choice();
    if (!platform.can_start) {
        // Where Qt would take a platform and then fail, name it: the variables that chose it
        // are then the ones to look at.
        const QString why = platform.name.empty()
                                ? QStringLiteral("no Qt platform can start here")
                                : QStringLiteral("Qt would start its platform '%1', which "
                                                 "cannot run here")
                                      .arg(QString::fromStdString(platform.name));
        return fail(usage_error, no_platform_message(why));
    }
    if (!options.scripted())
        return call_extension(options, extension, nullptr);

    // The scripted modes act on the dialog, so they bring the application object; otherwise
    // the extension builds its own, as under the driver's setup.
    auto application = std::make_unique<QApplication>(argc, argv);
    const DialogScript script(options.screenshot, options.press);
    const int code = call_extension(options, extension, &script);
    if (QGuiApplication::platformName() == QLatin1String("wayland"))
        end_without_wayland_teardown(code);
    return code;
}

} // namespace

int main(int argc, char **argv)
{
    guard_standard_streams();
    qInstallMessageHandler(complain_for_qt);
    // Before anything reads argv: it may hold another name or value than the one given.
    if (const QString error = command_line_error(); !error.isEmpty())
        return fail(usage_error, error);
    const ParsedOptions parsed = parse_options(argc, argv);
    if (!parsed.error.isEmpty()) {
        std::fprintf(stderr, "dsn-setup: %s\n%s", qPrintable(parsed.error), qPrintable(usage()));
        return usage_error;
    }
    const Options &options = parsed.options;
    if (options.help)
        return print_or_fail(usage().toLocal8Bit() + '\n' + help_text);
    if (options.version)
        return print_or_fail("dsn-setup " DSN_SETUP_VERSION "\n");
    const QString refused = attribute_error(options);
    if (!refused.isEmpty())
        return fail(usage_error, refused);

    const QString library =
        options.library.isEmpty() ? ExtensionLibrary::default_path() : options.library;
    const ExtensionLibrary extension(library);
    if (!extension.loaded())
        return fail(usage_error, QStringLiteral("cannot load the setup extension %1: %2")
                                     .arg(library, extension.error()));
    if (options.config_name) {
        char *name = extension.config_name();
        if (!name)
            return fail(output_error, QStringLiteral("out of memory"));
        const QByteArray line = QByteArray(name) + '\n';
        std::free(name);
        return print_or_fail(line);
    }
    return set_up(argc, argv, options, extension);
}
