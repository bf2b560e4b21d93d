#!/usr/bin/env bash
# The whole Windows extension under Wine: qbzetext.dll with its Qt dialog, qbsupp.dll, the Qt
# DLLs and the windows platform plugin, mingw's runtime and a Windows host (dialog_host.cpp)
# in one folder, run by Wine in a fresh Xvfb server and a throwaway WINEPREFIX. OK, pressed
# with the pointer, must hand the ten pairs back (0), from the attribute list or from ODBC.INI
# in Wine's registry; Cancel must give 100 and no pair; in German the dialog speaks German and
# gives the same pairs; under a window manager (openbox) the dialog cannot be resized.
# Exits 77 (skipped) where Wine is not installed.
# Usage: run_dialog_under_wine.sh BUILD_DIR QT_PREFIX [SCREENSHOT.png]
#   BUILD_DIR  a Windows build of this tree (cmake/mingw-w64-x86_64.cmake or -i686.cmake)
#   QT_PREFIX  the Qt for Windows it was built with (scripts/qt-for-windows.sh prints it)
#   SCREENSHOT the screen with the dialog open under Wine, taken with ImageMagick's import
set -euo pipefail
screenshot=${3:-}
[ -z "$screenshot" ] || screenshot=$(cd "$(dirname "$screenshot")" && pwd)/${screenshot##*/}

WINE_TEST_WHAT="the dialog is not run"
source "$(dirname "$0")/wine_session.sh"
[ -z "$screenshot" ] || command -v import >/dev/null ||
    { echo "FAIL: import (ImageMagick) is not installed"; exit 1; }

# Everything the host loads, beside it: Windows looks for DLLs in the program's folder first,
# and Qt for its platform plugin in platforms/ there.
app=$work/app
copy_extension_folder "$app"
build_dialog_host "$app"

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
import_registry "$work/stored.reg"
show_wine_on_x

# The language Wine gives the Windows side (and so Qt's QLocale::system()): none set, English.
language=()
start() { start_in "$app" "${language[@]}" ./dialog_host.exe "$@"; }

attributes=(DSN=sales "${sample_attributes[@]}")

echo "# OK on an existing data source: the ten pairs"
start "${attributes[@]}"
if answer_dialog OK shoot_and_press_ok; then
    [ "$status" = 0 ] || fail "OK exited $status: $(head -c 2000 "$work/err")"
    [ "$(output)" = "$sample_pairs" ] || fail "OK gave other pairs: $(output)"
fi

echo "# Cancel: 100 and no pair"
start "${attributes[@]}"
if answer_dialog Cancel press_cancel; then
    [ "$status" = 100 ] || fail "Cancel exited $status: $(head -c 2000 "$work/err")"
    [ ! -s "$work/out" ] || fail "Cancel gave pairs: $(output)"
fi

echo "# OK on a data source that only ODBC.INI holds: its settings, read through odbccp32.dll"
start DSN=stored
if answer_dialog "OK on ODBC.INI" press_ok; then
    [ "$status" = 0 ] || fail "OK exited $status: $(head -c 2000 "$work/err")"
    [ "$(output)" = "$(ok_pairs 'E:\stored\schema' 'E:\stored\data' 'E:\stored\sort' \
        'E:\stored\rs' 'E:\stored\blob' 256 4096)" ] ||
        fail "OK gave other pairs than ODBC.INI holds: $(output)"
fi

echo "# OK in German: the catalogue built into the DLL, the same ten pairs"
language=(LC_ALL=de_DE.UTF-8)
start "${attributes[@]}"
if answer_dialog "OK in German" press_ok 'Quillbay-DSN-Einrichtung'; then
    [ "$status" = 0 ] || fail "OK in German exited $status: $(head -c 2000 "$work/err")"
    [ "$(output)" = "$sample_pairs" ] || fail "OK in German gave other pairs: $(output)"
fi

echo "# under a window manager: the dialog's size is fixed, OK stays where it is pressed"
language=()
start_window_manager
# Asks the window manager to halve the dialog, as a drag on its border would, then presses OK.
shrink_and_press_ok() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    local width=$WIDTH height=$HEIGHT hints
    hints=$(xprop -id "$window" WM_NORMAL_HINTS 2>/dev/null)
    grep -q "minimum size: $width by $height" <<<"$hints" &&
        grep -q "maximum size: $width by $height" <<<"$hints" ||
        fail "the window manager is free to resize the ${width}x$height dialog: $hints"
    xdotool windowsize "$window" $((width / 2)) $((height / 2)) 2>/dev/null || true
    sleep 1
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ "${WIDTH}x$HEIGHT" = "${width}x$height" ] ||
        fail "the window manager made the ${width}x$height dialog ${WIDTH}x$HEIGHT"
    press_ok
}
start "${attributes[@]}"
if answer_dialog "OK under a window manager" shrink_and_press_ok; then
    [ "$status" = 0 ] || fail "OK under a window manager exited $status: $(head -c 2000 "$work/err")"
    [ "$(output)" = "$sample_pairs" ] || fail "OK under a window manager gave other pairs: $(output)"
fi

[ "$failures" = 0 ] || { echo "FAIL: $failures checks of the dialog under Wine failed"; exit 1; }
echo "the dialog under Wine passed"
