#include "help_text.h"

const char help_text[] =
    "Sets up a data source of the Quillbay ZET ODBC driver in its setup dialog.\n"
    "\n"
    "  --dsn=NAME            the data source (DSN=NAME); without one, a new one\n"
    "  KEY=VALUE             further attributes of NAME, e.g. schema_path=C:\\zet\n"
    "  --write               after OK, store the settings in NAME's key of\n"
    "                        HKEY_CURRENT_USER\\Software\\ODBC\\ODBC.INI, where the\n"
    "                        next run reads them back\n"
    "  --library=PATH        the setup extension (default: qbzetext.dll beside this\n"
    "                        program)\n"
    "  --accept, --cancel    press OK or Cancel as soon as the dialog shows\n"
    "  --screenshot=FILE.png save a picture of each tab (FILE.png, FILE-2.png)\n"
    "  --config-name         print the product's registry path\n"
    "  -h, --help            print this help\n"
    "  -V, --version         print the version\n"
    "  --                    end of the options: the rest are KEY=VALUE arguments\n"
    "\n"
    "Exit status: 0 OK (the settings printed, and stored with --write); 1 cancelled;\n"
    "2 a bad command line, a name or value ODBC.INI cannot hold, no extension, Qt's\n"
    "platform plugin missing or no dialog; 3 an output error: a failed write, a full\n"
    "or closed standard output, a picture that could not be saved.\n"
    "\n"
    "Example: dsn-setup --dsn=sales schema_path=C:\\zet\\schema --write\n";

QString no_platform_message(const QString &why)
{
    return QStringLiteral("cannot show the dialog: %1 (Qt looks for platforms\\qwindows.dll "
                          "beside the extension; see also QT_QPA_PLATFORM)")
        .arg(why);
}
