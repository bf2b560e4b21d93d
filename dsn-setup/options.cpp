#include "options.h"

#include <QStringList>

namespace {

enum class Takes { nothing, value };

struct KnownOption
{
    const char *name;
    const char *short_name; // nullptr: none
    Takes takes;
};

constexpr KnownOption known_options[] = {
    {"--dsn", nullptr, Takes::value},         {"--library", nullptr, Takes::value},
    {"--screenshot", nullptr, Takes::value},  {"--write", nullptr, Takes::nothing},
    {"--accept", nullptr, Takes::nothing},    {"--cancel", nullptr, Takes::nothing},
    {"--offscreen", nullptr, Takes::nothing}, {"--config-name", nullptr, Takes::nothing},
    {"--help", "-h", Takes::nothing},         {"--version", "-V", Takes::nothing},
};

const KnownOption *find_option(const QByteArray &name)
{
    for (const KnownOption &known : known_options) {
        if (name == known.name || (known.short_name && name == known.short_name))
            return &known;
    }
    return nullptr;
}

QString text(const QByteArray &argument)
{
    return QString::fromLocal8Bit(argument);
}

// Why an option has no use on this platform, or null: such an option is refused by name.
const char *why_not_here(const QString &long_name)
{
#ifdef _WIN32
    // A Windows session always has its desktop, and the installation holds no offscreen plugin.
    if (long_name == QLatin1String("--offscreen"))
        return "--offscreen is not available on Windows: the dialog shows on the desktop; "
               "--accept or --cancel alone press its buttons";
#else
    Q_UNUSED(long_name);
#endif
    return nullptr;
}

} // namespace

QString usage()
{
#ifdef _WIN32
    return QStringLiteral(
        "usage: dsn-setup [--dsn NAME [KEY=VALUE ...] [--write]] [--library PATH]\n"
        "                 [--accept | --cancel] [--screenshot FILE.png]\n"
        "       dsn-setup --config-name [--library PATH]\n"
        "       dsn-setup --help | --version\n");
#else
    return QStringLiteral(
        "usage: dsn-setup [--dsn NAME [KEY=VALUE ...] [--write]] [--library PATH]\n"
        "                 [--accept | --cancel] [--screenshot FILE.png] [--offscreen]\n"
        "       dsn-setup --config-name [--library PATH]\n"
        "       dsn-setup --help | --version\n");
#endif
}

ParsedOptions parse_options(int argc, char **argv)
{
    ParsedOptions parsed;
    Options &options = parsed.options;
    QStringList seen; // every option given, by its long name, in order
    bool options_ended = false;

    for (int i = 1; i < argc && parsed.error.isEmpty(); ++i) {
        const QByteArray argument(argv[i]);
        if (!options_ended && argument == "--") {
            options_ended = true;
            continue;
        }
        if (options_ended || !argument.startsWith('-') || argument == "-") {
            const auto equals = argument.indexOf('=');
            if (equals <= 0)
                parsed.error = QStringLiteral("not a KEY=VALUE argument: %1").arg(text(argument));
            else if (argument.left(equals).compare("DSN", Qt::CaseInsensitive) == 0)
                parsed.error = QStringLiteral("name the data source with --dsn NAME, not %1")
                                   .arg(text(argument));
            else
                options.attributes.push_back(
                    {argument.left(equals).toStdString(), argument.mid(equals + 1).toStdString()});
            continue;
        }

        const auto equals = argument.startsWith("--") ? argument.indexOf('=') : -1;
        const QByteArray name = equals < 0 ? argument : argument.left(equals);
        const KnownOption *option = find_option(name);
        if (!option) {
            parsed.error = QStringLiteral("unknown option: %1").arg(text(name));
            continue;
        }
        const QString long_name = QLatin1String(option->name);
        if (const char *why = why_not_here(long_name)) {
            parsed.error = QLatin1String(why);
            continue;
        }
        QByteArray value;
        if (option->takes == Takes::value) {
            if (seen.contains(long_name)) {
                parsed.error = QStringLiteral("%1 is given more than once").arg(long_name);
                continue;
            }
            if (equals >= 0) {
                value = argument.mid(equals + 1);
            } else if (i + 1 < argc) {
                value = argv[++i];
            } else {
                parsed.error = QStringLiteral("%1 needs a value").arg(long_name);
                continue;
            }
        } else if (equals >= 0) {
            parsed.error = QStringLiteral("%1 takes no value").arg(long_name);
            continue;
        }
        seen.append(long_name);

        if (long_name == "--dsn")
            options.dsn = value;
        else if (long_name == "--library")
            options.library = QString::fromLocal8Bit(value);
        else if (long_name == "--screenshot")
            options.screenshot = QString::fromLocal8Bit(value);
        else if (long_name == "--accept" || long_name == "--cancel") {
            const auto press =
                long_name == "--accept" ? Options::Press::ok : Options::Press::cancel;
            if (options.press != Options::Press::nothing && options.press != press)
                parsed.error = QStringLiteral("--accept and --cancel exclude each other");
            options.press = press;
        } else if (long_name == "--write")
            options.write = true;
        else if (long_name == "--offscreen")
            options.offscreen = true;
        else if (long_name == "--config-name")
            options.config_name = true;
        else if (long_name == "--help")
            options.help = true;
        else if (long_name == "--version")
            options.version = true;
    }
    if (!parsed.error.isEmpty())
        return parsed;

    // The modes other than setting up a data source, and what each of them takes besides itself.
    const QList<QPair<QString, QStringList>> modes{
        {QStringLiteral("--help"), {}},
        {QStringLiteral("--version"), {}},
        {QStringLiteral("--config-name"), {QStringLiteral("--library")}},
    };
    for (const auto &[mode, takes] : modes) {
        if (!seen.contains(mode))
            continue;
        for (const QString &other : seen) {
            if (other != mode && !takes.contains(other))
                return {options, QStringLiteral("%1 has no effect with %2").arg(other, mode)};
        }
        if (!options.attributes.empty())
            return {options,
                    QStringLiteral("KEY=VALUE arguments have no effect with %1").arg(mode)};
        return parsed;
    }

    if (!options.attributes.empty() && !options.dsn)
        parsed.error = QStringLiteral("KEY=VALUE arguments need --dsn NAME: a new data source "
                                      "takes its settings from the defaults");
    else if (options.write && !options.dsn)
        parsed.error = QStringLiteral("--write needs --dsn NAME");
    // Offscreen nobody can press a button, so the dialog would stay open for ever.
    else if (options.offscreen && options.press == Options::Press::nothing)
        parsed.error = QStringLiteral("--offscreen needs --accept or --cancel");
    return parsed;
}
