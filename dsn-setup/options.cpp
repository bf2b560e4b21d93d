#include "options.h"

#include <QStringList>

namespace {

bool same_key(const QByteArray &a, const char *b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<QByteArray> Options::dsn() const
{
    for (const auto &[key, value] : attributes) {
        if (same_key(key, "DSN"))
            return value;
    }
    return std::nullopt;
}

QString usage()
{
    return QStringLiteral(
        "usage: dsn-setup [--dsn NAME] [KEY=VALUE ...] [--write] [--library PATH]\n"
        "                 [--accept | --cancel] [--screenshot FILE.png] [--offscreen]\n"
        "       dsn-setup --config-name | --help | --version\n");
}

ParsedOptions parse_options(int argc, char **argv)
{
    ParsedOptions parsed;
    Options &options = parsed.options;
    QList<QPair<QByteArray, QByteArray>> given;
    std::optional<QByteArray> dsn_option;

    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        auto value_of = [&](const char *option) -> std::optional<QByteArray> {
            if (i + 1 < argc)
                return QByteArray(argv[++i]);
            parsed.error = QStringLiteral("%1 needs a value").arg(QLatin1String(option));
            return std::nullopt;
        };
        if (argument == "--dsn") {
            dsn_option = value_of("--dsn");
        } else if (argument == "--library") {
            if (const auto path = value_of("--library"))
                options.library = QString::fromLocal8Bit(*path);
        } else if (argument == "--screenshot") {
            if (const auto path = value_of("--screenshot"))
                options.screenshot = QString::fromLocal8Bit(*path);
        } else if (argument == "--accept" || argument == "--cancel") {
            const auto press = argument == "--accept" ? Options::Press::ok : Options::Press::cancel;
            if (options.press != Options::Press::nothing && options.press != press)
                parsed.error = QStringLiteral("--accept and --cancel exclude each other");
            options.press = press;
        } else if (argument == "--write") {
            options.write = true;
        } else if (argument == "--offscreen") {
            options.offscreen = true;
        } else if (argument == "--config-name") {
            options.config_name = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument.startsWith('-')) {
            parsed.error =
                QStringLiteral("unknown option: %1").arg(QString::fromLocal8Bit(argument));
        } else if (argument.indexOf('=') > 0) {
            const auto equals = argument.indexOf('=');
            given.append({argument.left(equals), argument.mid(equals + 1)});
        } else {
            parsed.error = QStringLiteral("not a KEY=VALUE argument: %1")
                               .arg(QString::fromLocal8Bit(argument));
        }
        if (!parsed.error.isEmpty())
            return parsed;
    }
    if (dsn_option)
        options.attributes.append({"DSN", *dsn_option});
    options.attributes += given;
    if (options.write && !dsn_option)
        parsed.error = QStringLiteral("--write needs --dsn NAME");
    // Offscreen nobody can press a button, so the dialog would stay open for ever.
    if (options.offscreen && options.press == Options::Press::nothing && !options.config_name &&
        !options.help && !options.version)
        parsed.error = QStringLiteral("--offscreen needs --accept or --cancel");
    return parsed;
}
