#!/usr/bin/env bash
# The setup library's name prompt, through unixODBC's SQLConfigDataSource in a real X server,
# speaks the language gettext would choose: LANGUAGE counts only while the messages locale
# (LC_ALL, else LC_MESSAGES, else LANG) is not C or POSIX; C.UTF-8 is a locale of its own.
# Usage: prompt_language_in_x.sh SETUP_LIBRARY UNIXODBC_CALLER
set -euo pipefail
setup_library=$1
caller=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x_session.sh"

begin_x_test

start_x_server
driver_entry "$setup_library" >"$work/odbcinst.ini"
: >"$work/odbc.ini"
export ODBCSYSINI=$work ODBCINI=$work/user.ini

# The prompt's title in each language.
titles='^(New Quillbay ZET Data Source|Neue Quillbay-ZET-Datenquelle|Nouvelle source de donn.*)$'

failures=0
# ENVIRONMENT (;-separated) | the title the prompt shows
while IFS='|' read -r -u 3 environment expected; do
    IFS=';' read -r -a variables <<<"$environment"
    (exec env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG "${variables[@]}" "$caller" --window 1 \
        "Quillbay ZET" </dev/null >"$work/out" 2>"$work/err") &
    app_pid=$!
    shown='(none)'
    window=$(find_window "$titles") && shown=$(x getwindowname "$window") || true
    [ "$shown" = '(none)' ] || xdotool key Escape || true
    finish
    if [ "$shown" != "$expected" ] || [ "$status" != 1 ] || ! grep -q '^FALSE 16 ' "$work/out"; then
        echo "FAIL [$environment]: the prompt showed '$shown', expected '$expected' and Escape" \
            "to cancel it (exit $status: $(cat "$work/out") $(head -c 500 "$work/err"))"
        failures=$((failures + 1))
    else
        echo "[$environment] $shown"
    fi
done 3<<'EOF'
LC_ALL=C;LANGUAGE=fr|New Quillbay ZET Data Source
LC_ALL=POSIX;LANGUAGE=de|New Quillbay ZET Data Source
LC_MESSAGES=C;LANG=de_DE.UTF-8;LANGUAGE=fr|New Quillbay ZET Data Source
LANGUAGE=de|New Quillbay ZET Data Source
LC_ALL=C.UTF-8;LANGUAGE=de|Neue Quillbay-ZET-Datenquelle
LANG=C;LC_MESSAGES=fr_FR.UTF-8;LANGUAGE=de|Neue Quillbay-ZET-Datenquelle
EOF

[ "$failures" = 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "the prompt spoke as gettext would"
