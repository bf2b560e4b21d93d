#!/usr/bin/env bash
# The whole Windows extension under Wine: qbzetext.dll with its Qt dialog, qbsupp.dll, the Qt
# DLLs and the windows platform plugin, mingw's runtime and a Windows host (dialog_host.cpp)
# in one folder, run by Wine in a fresh Xvfb server and a throwaway WINEPREFIX. OK, pressed
# with the pointer, must hand the ten pairs back (0), from the attribute list or from ODBC.INI
# in Wine's registry; Cancel must give 100 and no pair; in German the dialog speaks German and
# gives the same pairs.
# Exits 77 (skipped) where Wine is not installed.
# Usage: run_dialog_under_wine.sh BUILD_DIR QT_PREFIX [SCREENSHOT.png]
#   BUILD_DIR  a Windows build of this tree (cmake/mingw-w64-x86_64.cmake or -i686.cmake)
#   QT_PREFIX  the Qt for Windows it was built with (scripts/qt-for-windows.sh prints it)
#   SCREENSHOT the screen with the dialog open under Wine, taken with ImageMagick's import
set -euo pipefail
build_dir=$(cd "$1" && pwd)
qt_prefix=$(cd "$2" && pwd)
screenshot=${3:-}
[ -z "$screenshot" ] || screenshot=$(cd "$(dirname "$screenshot")" && pwd)/${screenshot##*/}
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$(dirname "$here")")

WINE_TEST_WHAT="the dialog is not run"
source "$here/wine_session.sh"
[ -z "$screenshot" ] || command -v import >/dev/null ||
    { echo "FAIL: import (ImageMagick) is not installed"; exit 1; }

# Everything the host loads, beside it: Windows looks for DLLs in the program's folder first,
# and Qt for its platform plugin in platforms/ there.
app=$work/app
copy_extension_folder "$app"
"$compiler" -std=c++17 -Wall -Wextra -Werror -I"$source_dir/include" \
    -I"$source_dir/qbsupp/include" "$here/dialog_host.cpp" "$app/qbsupp.dll" \
    -o "$app/dialog_host.exe"

init_wine_prefix
# A data source in Wine's registry, where odbccp32.dll reads ODBC.INI from.
cat >"$work/stored.reg" <<'EOF'
REGEDIT4

[HKEY_CURRENT_USER\Software\ODBC\ODBC.INI\stored]
"schema_path"="E:\\stored\\schema"
"data_path"="E:\\stored\\data"
"sort_path"="E:\\stored\\sort"
"rs_path"="E:\\stored\\rs"
"blob_path"="E:\\stored\\blob"
"sort_mem_size"="256"
"rs_mem_size"="4096"
EOF
timeout 60 "$wine" regedit /S "$work/stored.reg" >"$work/regedit.log" 2>&1 ||
    { cat "$work/regedit.log"; echo "FAIL: regedit did not store the data source"; exit 1; }
show_wine_on_x

# The language Wine gives the Windows side (and so Qt's QLocale::system()): none set, English.
language=()
start() {
    (cd "$app" && exec env "${language[@]}" "$wine" ./dialog_host.exe "$@") >"$work/out" \
        2>"$work/err" &
    app_pid=$!
}
# The dialog's window, by its title (English unless given), once it shows: Wine and Qt start
# more slowly than a native program, so up to a minute.
wait_for_dialog() {
    local title=${1:-Quillbay DSN Setup}
    for _ in $(seq 600); do
        kill -0 "$app_pid" 2>/dev/null || return 1
        window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n1) &&
            [ -n "$window" ] && return 0
        sleep 0.1
    done
    return 1
}

# The dialog's own coordinates, as the X tests use them, scaled to the size it has here: it
# grows with a font wider than the one it was laid out for.
click_button() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    click "$window" $(($1 * WIDTH / 580)) $((287 * HEIGHT / 310))
}

attributes=(DSN=sales 'schema_path=C:\zet\schema' 'data_path=D:\zet\data' 'sort_path=C:\temp\sort'
    'rs_path=C:\temp\rs' 'blob_path=C:\temp\blob' sort_mem_size=128 rs_mem_size=2048)
expected='SCHEMA_PATH=C:\zet\schema
DATA_PATH=D:\zet\data
SORT_PATH=C:\temp\sort
RS_PATH=C:\temp\rs
BLOB_PATH=C:\temp\blob
SORT_MEM_SIZE=128
RS_MEM_SIZE=2048
SQITARGET1=SCHEMA_PATH=C:\zet\schema;DATA_PATH=D:\zet\data;
SQIDRIVER1=zetodbc_sqi.dll
SQICOUNT=1'

echo "# OK on an existing data source: the ten pairs"
start "${attributes[@]}"
if wait_for_dialog; then
    if [ -n "$screenshot" ]; then
        sleep 1
        eval "$(xdotool getwindowgeometry --shell "$window")"
        import -window root -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage "$screenshot"
        echo "# screenshot in $screenshot"
    fi
    click_button 365
    finish
    [ "$status" = 0 ] || fail "OK exited $status: $(head -c 2000 "$work/err")"
    [ "$(tr -d '\r' <"$work/out")" = "$expected" ] ||
        fail "OK gave other pairs: $(tr -d '\r' <"$work/out")"
else
    finish
    fail "the dialog never showed ($status): $(head -c 2000 "$work/err")"
fi

echo "# Cancel: 100 and no pair"
start "${attributes[@]}"
if wait_for_dialog; then
    click_button 445
    finish
    [ "$status" = 100 ] || fail "Cancel exited $status: $(head -c 2000 "$work/err")"
    [ ! -s "$work/out" ] || fail "Cancel gave pairs: $(tr -d '\r' <"$work/out")"
else
    finish
    fail "the dialog never showed ($status): $(head -c 2000 "$work/err")"
fi

echo "# OK on a data source that only ODBC.INI holds: its settings, read through odbccp32.dll"
start DSN=stored
if wait_for_dialog; then
    click_button 365
    finish
    [ "$status" = 0 ] || fail "OK exited $status: $(head -c 2000 "$work/err")"
    [ "$(tr -d '\r' <"$work/out")" = 'SCHEMA_PATH=E:\stored\schema
DATA_PATH=E:\stored\data
SORT_PATH=E:\stored\sort
RS_PATH=E:\stored\rs
BLOB_PATH=E:\stored\blob
SORT_MEM_SIZE=256
RS_MEM_SIZE=4096
SQITARGET1=SCHEMA_PATH=E:\stored\schema;DATA_PATH=E:\stored\data;
SQIDRIVER1=zetodbc_sqi.dll
SQICOUNT=1' ] || fail "OK gave other pairs than ODBC.INI holds: $(tr -d '\r' <"$work/out")"
else
    finish
    fail "the dialog never showed ($status): $(head -c 2000 "$work/err")"
fi

echo "# OK in German: the catalogue built into the DLL, the same ten pairs"
language=(LC_ALL=de_DE.UTF-8)
start "${attributes[@]}"
if wait_for_dialog 'Quillbay-DSN-Einrichtung'; then
    click_button 365
    finish
    [ "$status" = 0 ] || fail "OK in German exited $status: $(head -c 2000 "$work/err")"
    [ "$(tr -d '\r' <"$work/out")" = "$expected" ] ||
        fail "OK in German gave other pairs: $(tr -d '\r' <"$work/out")"
else
    finish
    fail "no German dialog showed ($status): $(head -c 2000 "$work/err")"
fi

[ "$failures" = 0 ] || { echo "FAIL: $failures checks of the dialog under Wine failed"; exit 1; }
echo "the dialog under Wine passed"
