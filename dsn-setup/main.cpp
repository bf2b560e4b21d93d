// dsn-setup: sets up a data source of the Quillbay ZET driver with its setup extension, the way
// the driver's data-source setup does: attribute list in, extension called, pairs out.
#include "dialog_script.h"
#include "display_check.h"
#include "extension_library.h"
#include "options.h"
#include "profile_writer.h"

#include "qbsupp.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

enum ExitCode { ok = 0, cancelled = 1, usage_error = 2, output_error = 3 };

int fail(ExitCode code, const QString &message)
{
    std::fprintf(stderr, "dsn-setup: %s\n", qPrintable(message));
    return code;
}

const char help_text[] =
    "Sets up a data source of the Quillbay ZET ODBC driver in the driver's setup dialog.\n"
    "\n"
    "  --dsn NAME            the data source (DSN=NAME); without one it is a new data source\n"
    "  KEY=VALUE             further attributes, such as schema_path=/srv/zet\n"
    "  --write               after OK, store the settings in NAME's section of ~/.odbc.ini\n"
    "                        (or $ODBCINI), where the next run reads them back\n"
    "  --library PATH        the setup extension (default: libqbzetext.so.1 in the library\n"
    "                        folder of this program's installation, else beside it)\n"
    "  --accept, --cancel    press OK or Cancel as soon as the dialog shows\n"
    "  --screenshot FILE.png save a picture of each tab (FILE.png, FILE-2.png) as it shows\n"
    "  --offscreen           use Qt's offscreen platform (no display needed; with --accept\n"
    "                        or --cancel)\n"
    "  --config-name         print the product's registry path\n"
    "\n"
    "On OK the settings are printed as KEY=value lines (exit 0); Cancel exits 1, a bad\n"
    "command line or no display 2, a failed write 3.\n"
    "\n"
    "Example: dsn-setup --dsn sales schema_path=/srv/zet/schema --write\n";

// The attribute string that SQLConfigDataSource takes: entries ended by NUL, then an empty one.
QByteArray attribute_string(const Options &options)
{
    QByteArray text;
    for (const auto &[key, value] : options.attributes)
        text += key + '=' + value + '\0';
    return text + '\0';
}

using ListHandle = std::unique_ptr<qbsupp_list, decltype(&qbsupp_list_free)>;

Pairs appended_pairs(const qbsupp_list *list)
{
    Pairs pairs;
    for (size_t i = 0; i < qbsupp_list_pair_count(list); ++i)
        pairs.append({QByteArray(qbsupp_list_pair_key(list, i)),
                      QByteArray(qbsupp_list_pair_value(list, i))});
    return pairs;
}

void print_pairs(const Pairs &pairs)
{
    for (const auto &[key, value] : pairs) {
        const QByteArray line = key + '=' + value + '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    }
    std::fflush(stdout);
}

int set_up(int argc, char **argv, const Options &options, const ExtensionLibrary &extension)
{
    if (options.write) {
        const QString error = data_source_name_error(*options.dsn());
        if (!error.isEmpty())
            return fail(usage_error, error);
    }
    if (options.offscreen)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!can_open_display())
        return fail(usage_error, QStringLiteral("no display to show the dialog on (neither "
                                                "DISPLAY nor WAYLAND_DISPLAY is set, or the X "
                                                "server does not answer); run it headless with "
                                                "--offscreen --accept"));

    const ListHandle list(qbsupp_list_create(attribute_string(options).constData()),
                          qbsupp_list_free);
    if (!list)
        return fail(output_error, QStringLiteral("out of memory"));
    const uint32_t record[2] = {0, 0};

    // The scripted modes act on the dialog, so they bring the application object; otherwise
    // the extension builds its own, as under the driver's setup.
    std::unique_ptr<QApplication> application;
    std::unique_ptr<DialogScript> script;
    if (options.scripted()) {
        application = std::make_unique<QApplication>(argc, argv);
        script = std::make_unique<DialogScript>(options.screenshot, options.press);
    }
    const int32_t result = extension.complete_info(list.get(), nullptr, nullptr, nullptr, record);
    if (script && !script->error().isEmpty())
        return fail(output_error, script->error());
    if (result != QBZETEXT_APPENDED) {
        std::fputs("cancelled\n", stderr);
        return cancelled;
    }

    const Pairs pairs = appended_pairs(list.get());
    print_pairs(pairs);
    if (options.write) {
        const QString error = write_profile(*options.dsn(), pairs);
        if (!error.isEmpty())
            return fail(output_error, error);
    }
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    const ParsedOptions parsed = parse_options(argc, argv);
    if (!parsed.error.isEmpty()) {
        std::fprintf(stderr, "dsn-setup: %s\n%s", qPrintable(parsed.error), qPrintable(usage()));
        return usage_error;
    }
    const Options &options = parsed.options;
    if (options.help) {
        std::printf("%s\n%s", qPrintable(usage()), help_text);
        return ok;
    }
    if (options.version) {
        std::printf("dsn-setup %s\n", DSN_SETUP_VERSION);
        return ok;
    }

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
        std::printf("%s\n", name);
        std::free(name);
        return ok;
    }
    return set_up(argc, argv, options, extension);
}
