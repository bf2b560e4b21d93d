# What the Wine tests share, sourced by each: Wine for the build's target and its compilers (or
# exit 77, wine_loader.sh), a work folder removed at exit with everything started in it, the DLLs
# an extension's folder holds, a throwaway WINEPREFIX whose windows go to a fresh Xvfb, and the
# dialog found and answered there.
# Sourced with the test's own arguments BUILD_DIR QT_PREFIX: sets build_dir and qt_prefix (both
# absolute), here (tests/windows) and source_dir. Before sourcing: WINE_TEST_WHAT says what a skip
# skips.

build_dir=$(cd "$1" && pwd)
qt_prefix=$(cd "$2" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(dirname "$(dirname "$here")")
source "$here/wine_loader.sh"
source "$source_dir/tests/x11/x_session.sh"

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    "$wineserver" -k 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# A command that ends the test early under set -e says which it was, with what the Windows
# programs last wrote to the error log most tests keep; otherwise the test stops without a word.
trap 'status=$?; echo "FAIL: ${BASH_SOURCE[0]##*/} line $LINENO: $BASH_COMMAND exited $status"
[ ! -s "$work/err" ] || tail -n 20 "$work/err" | tr -d "\r"' ERR

# The extension's folder as it is shipped: its DLLs, Qt's, the platform plugin and mingw's runtime.
copy_extension_folder() {
    local folder=$1 dll
    mkdir -p "$folder/platforms"
    for dll in "$build_dir"/bin/{qbzetext,qbzetext_dialog,qbsupp}.dll \
        "$qt_prefix"/bin/Qt6{Core,Gui,Widgets}.dll "${runtime_dlls[@]}"; do
        [ -f "$dll" ] || { echo "FAIL: $dll is missing"; exit 1; }
        cp "$dll" "$folder/"
    done
    cp "$qt_prefix/plugins/platforms/qwindows.dll" "$folder/platforms/"
}

# A new prefix, set up without a display: Wine's desktop process, once running without one,
# would keep every later window off the X server. No Mono or Gecko installers at its first start.
init_wine_prefix() {
    export WINEPREFIX="$work/prefix" WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
    unset DISPLAY
    timeout 100 "$wine" wineboot --init >"$work/wineboot.log" 2>&1 ||
        { cat "$work/wineboot.log"; echo "FAIL: wineboot did not set up the prefix"; exit 1; }
}

# The prefix's processes gone, Tahoma in place (from fonts-wine: a Wine that does not find it in
# its data folder draws dialogs in a serif font), and an X server to show on.
show_wine_on_x() {
    local font
    timeout 30 "$wineserver" -w
    for font in /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf; do
        [ ! -f "$font" ] || cp "$font" "$WINEPREFIX/drive_c/windows/Fonts/"
    done
    start_x_server
    echo "# $("$wine" --version 2>/dev/null), $windows_bits-bit, in Xvfb $DISPLAY"
}

# Wine maps Z: to the Unix root.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# A .reg file into the prefix's registry.
import_registry() {
    timeout 60 "$wine" regedit /S "$1" >"$work/regedit.log" 2>&1 ||
        { cat "$work/regedit.log"; echo "FAIL: regedit did not store the data source"; exit 1; }
}

# dialog_host.cpp built into folder, beside the extension's DLLs that it loads.
build_dialog_host() {
    "$compiler" -std=c++17 -Wall -Wextra -Werror -I"$source_dir/include" \
        -I"$source_dir/qbsupp/include" "$here/dialog_host.cpp" "$1/qbsupp.dll" \
        -o "$1/dialog_host.exe"
}

# start_in FOLDER [NAME=VALUE...] PROGRAM [ARGUMENT...]: runs the Windows program from folder, in
# the background as app_pid, with the environment given; its output in $work/out and $work/err.
start_in() {
    local folder=$1 environment=()
    shift
    while [ "$#" -gt 0 ] && [[ $1 == *=* ]]; do environment+=("$1"); shift; done
    (cd "$folder" && exec env "${environment[@]}" "$wine" "$@") >"$work/out" 2>"$work/err" &
    app_pid=$!
}

# The window titled as given (the dialog's English title unless given), once it shows and while
# app_pid runs: Wine and Qt start more slowly than a native program, so up to a minute. Sets window.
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

# click_at X Y: a point in the dialog's own coordinates (its 580x310 layout, as the X tests use
# them), scaled to the size it has here: it grows with a font wider than the one it was laid out for.
click_at() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    click "$window" $(($1 * WIDTH / 580)) $(($2 * HEIGHT / 310))
}
press_ok() { click_at 365 287; }
press_cancel() { click_at 445 287; }

# OK, after a picture of the dialog into $screenshot where the script was given one.
shoot_and_press_ok() {
    if [ -n "${screenshot:-}" ]; then
        sleep 1
        eval "$(xdotool getwindowgeometry --shell "$window")"
        import -window root -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage "$screenshot"
        echo "# screenshot in $screenshot"
    fi
    press_ok
}

# Types text over the schema path field's whole content.
type_schema_path() {
    click_at 277 86
    xdotool key ctrl+a
    xdotool type --delay 20 "$1"
}

# answer_dialog WHAT ANSWER [TITLE]: once the dialog of the program started as app_pid shows,
# the command ANSWER (press_ok, press_cancel or the test's own) answers it; status is set at the
# program's end. Where no dialog showed, fails the check WHAT and returns 1.
answer_dialog() {
    local shown=yes
    if wait_for_dialog "${3:-}"; then "$2"; else shown=no; fi
    finish
    [ "$shown" = yes ] && return 0
    fail "$1: the dialog never showed ($status): $(head -c 2000 "$work/err")"
    return 1
}

# ok_pairs SCHEMA DATA SORT RS BLOB SORT_MEM RS_MEM: the ten pairs OK gives for a data source of
# these settings, one a line.
ok_pairs() {
    printf '%s\n' "SCHEMA_PATH=$1" "DATA_PATH=$2" "SORT_PATH=$3" "RS_PATH=$4" "BLOB_PATH=$5" \
        "SORT_MEM_SIZE=$6" "RS_MEM_SIZE=$7" "SQITARGET1=SCHEMA_PATH=$1;DATA_PATH=$2;" \
        SQIDRIVER1=zetodbc_sqi.dll SQICOUNT=1
}

# A data source's settings as the tests give them (DSN= aside), and the ten pairs OK gives for them.
sample_attributes=('schema_path=C:\zet\schema' 'data_path=D:\zet\data' 'sort_path=C:\temp\sort'
    'rs_path=C:\temp\rs' 'blob_path=C:\temp\blob' sort_mem_size=128 rs_mem_size=2048)
sample_pairs=$(ok_pairs 'C:\zet\schema' 'D:\zet\data' 'C:\temp\sort' 'C:\temp\rs' 'C:\temp\blob' \
    128 2048)

# What the program printed, line ends as on Linux.
output() { tr -d '\r' <"$work/out"; }
