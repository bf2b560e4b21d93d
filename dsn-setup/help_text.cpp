#include "help_text.h"

const char help_text[] =
    "Sets up a data source of the Quillbay ZET ODBC driver in its setup dialog.\n"
    "\n"
    "  --dsn=NAME            the data source (DSN=NAME); without one, a new one\n"
#if defined(_WIN32)
    "  KEY=VALUE             further attributes of NAME, e.g. schema_path=C:\\zet\n"
    "  --write               after OK, store the settings in NAME's key of\n"
    "                        HKEY_CURRENT_USER\\Software\\ODBC\\ODBC.INI, where the\n"
    "                        next run reads them back\n"
    "  --library=PATH        the setup extension (default: qbzetext.dll beside this\n"
    "                        program)\n"
#else
    "  KEY=VALUE             further attributes of NAME, e.g. schema_path=/srv/zet\n"
    "  --write               after OK, store the settings in NAME's section of the\n"
    "                        user's odbc.ini ($ODBCINI, else ~/.odbc.ini), where the\n"
    "                        next run reads them back\n"
    "  --library=PATH        the setup extension (default: libqbzetext.so.1 in the\n"
    "                        library folder of this program's installation, else\n"
    "                        beside it)\n"
#endif
    "  --accept, --cancel    press OK or Cancel as soon as the dialog shows\n"
    "  --screenshot=FILE.png save a picture of each tab (FILE.png, FILE-2.png)\n"
#if !defined(_WIN32)
    "  --offscreen           use Qt's offscreen platform (no display needed; with\n"
    "                        --accept or --cancel)\n"
#endif
    "  --config-name         print the product's registry path\n"
    "  -h, --help            print this help\n"
    "  -V, --version         print the version\n"
    "  --                    end of the options: the rest are KEY=VALUE arguments\n"
    "\n"
    "Exit status: 0 OK (the settings printed, and stored with --write); 1 cancelled;\n"
#if defined(_WIN32)
    "2 a bad command line, a name or value ODBC.INI cannot hold, no extension, Qt's\n"
    "platform plugin missing or no dialog; 3 an output error: a failed write, a full\n"
    "or closed standard output, a picture that could not be saved.\n"
    "\n"
    "Example: dsn-setup --dsn=sales schema_path=C:\\zet\\schema --write\n";
#else
    "2 a bad command line, a name or value odbc.ini cannot hold, no extension, no\n"
    "display or no dialog; 3 an output error: a failed write (odbc.ini stays as it\n"
    "was unless the message says otherwise), odbc.ini's lock held by another program\n"
    "for 30 s, a full or closed standard output, a picture that could not be saved.\n"
    "\n"
    "Example: dsn-setup --dsn=sales schema_path=/srv/zet/schema --write\n";
#endif

QString no_platform_message(const QString &why)
{
#if defined(_WIN32)
    return QStringLiteral("cannot show the dialog: %1 (Qt looks for platforms\\qwindows.dll "
                          "beside the extension; see also QT_QPA_PLATFORM)")
        .arg(why);
#else
    return QStringLiteral("no display to show the dialog on: %1 (see QT_QPA_PLATFORM, DISPLAY, "
                          "WAYLAND_DISPLAY); run it headless with --offscreen --accept")
        .arg(why);
#endif
}
