#!/usr/bin/env bash
# A host in another folder than the extension loads qbzetext.dll the ways a driver's setup does
# (load_ways_host.cpp), under Wine in a fresh Xvfb and a throwaway WINEPREFIX: by full path
# (also from a host that narrowed its DLL search), with the altered search path, by name
# through PATH, and from a host linked against libqbsupp.dll.a with only qbsupp.dll beside it,
# each with OK pressed giving 0 and the ten pairs, and config_name right; qbsupp.dll is loaded
# the same way as qbzetext.dll; a host with its own QApplication gets the dialog under it.
# Where no dialog can run (no display, a window station that nobody sees as a service's, no
# platform plugin beside the DLL, the dialog's half missing) the call gives 100 at once and the
# host lives on, without Qt's fatal message.
# Exits 77 (skipped) where Wine is not installed.
# Usage: load_ways_under_wine.sh BUILD_DIR QT_PREFIX
set -euo pipefail
WINE_TEST_WHAT="the load ways are not run"
source "$(dirname "$0")/wine_session.sh"

# The extension's folder as it is shipped, and two broken copies of it; the hosts elsewhere.
dlls=$work/dlls
mkdir -p "$work/host" "$work/linked"
copy_extension_folder "$dlls"
cp -r "$dlls" "$work/no-plugin" && rm -r "$work/no-plugin/platforms"
cp -r "$dlls" "$work/no-dialog" && rm "$work/no-dialog/qbzetext_dialog.dll"
flags=(-std=c++17 -Wall -Wextra -Werror -I"$source_dir/include" -I"$source_dir/qbsupp/include")
# The plain host takes nothing from the extension's folder: mingw's runtime linked in.
"$compiler" "${flags[@]}" -static "$here/load_ways_host.cpp" -o "$work/host/load_ways_host.exe"
"$compiler" "${flags[@]}" -DHOST_OWN_APPLICATION -isystem "$qt_prefix/include" \
    -isystem "$qt_prefix/include/QtCore" -isystem "$qt_prefix/include/QtGui" \
    -isystem "$qt_prefix/include/QtWidgets" \
    "$here/load_ways_host.cpp" -L"$qt_prefix/lib" -lQt6Widgets -lQt6Gui -lQt6Core \
    -o "$work/host/load_ways_qt_host.exe"
# A host developer's: linked against the import library, qbsupp.dll copied beside the program
# and nothing else of the folder.
"$compiler" "${flags[@]}" -DHOST_LINKS_QBSUPP -static \
    "$here/load_ways_host.cpp" "$build_dir/qbsupp/libqbsupp.dll.a" \
    -o "$work/linked/load_ways_linked_host.exe"
cp "$build_dir/bin/qbsupp.dll" "$work/linked/"

init_wine_prefix

# Runs a host from its own folder; extra environment first, then the host's arguments.
start() { start_in "$work/host" "$@" DSN=sales "${sample_attributes[@]}"; }

# OK pressed: 0 and the ten pairs (config_name is checked by the host: 4 when wrong).
expect_ok() {
    local what=$1
    shift
    start "$@"
    if answer_dialog "$what" press_ok; then
        [ "$status" = 0 ] || fail "$what exited $status: $(head -c 2000 "$work/err")"
        [ "$(output)" = "$sample_pairs" ] || fail "$what gave other pairs: $(output)"
    fi
}

# No dialog can run: 100 at once, no pair, the host alive to the end, no window at all.
expect_refusal() {
    local what=$1
    shift
    start "$@"
    finish
    [ "$status" = 100 ] || fail "$what exited $status: $(head -c 2000 "$work/err")"
    [ ! -s "$work/out" ] || fail "$what gave pairs: $(output)"
    ! grep -q 'platform plugin\|platform window' "$work/err" ||
        fail "$what: Qt's message: $(head -c 2000 "$work/err")"
    [ -z "$(xdotool search --onlyvisible --name '.' 2>/dev/null)" ] ||
        fail "$what left a window on the screen"
}

# No display yet: Wine makes no window at all, as on a desktop that nobody can see.
echo "# no display: 100 at once, the host alive"
expect_refusal "without a display" load_ways_host.exe full "$(windows_path "$dlls")"

show_wine_on_x
echo "# by full path"
expect_ok "the full path" load_ways_host.exe full "$(windows_path "$dlls")"
echo "# with the altered search path"
expect_ok "the altered search path" load_ways_host.exe altered "$(windows_path "$dlls")"
echo "# by full path from a host that narrowed its DLL search (SetDefaultDllDirectories)"
expect_ok "the narrowed search" load_ways_host.exe safe "$(windows_path "$dlls")"
echo "# by name through PATH"
expect_ok "PATH" "WINEPATH=$(windows_path "$dlls")" load_ways_host.exe path -
echo "# linked against libqbsupp.dll.a, qbsupp.dll beside the program"
start_in "$work/linked" ./load_ways_linked_host.exe linked "$(windows_path "$dlls")" DSN=sales \
    "${sample_attributes[@]}"
if answer_dialog "the linked host" press_ok; then
    [ "$status" = 0 ] || fail "the linked host exited $status: $(head -c 2000 "$work/err")"
    [ "$(output)" = "$sample_pairs" ] || fail "the linked host gave other pairs: $(output)"
fi
echo "# a host with its own QApplication: the dialog runs under it"
expect_ok "the Qt host" "WINEPATH=$(windows_path "$dlls")" load_ways_qt_host.exe full \
    "$(windows_path "$dlls")"
grep -q "the dialog is a window of the host's application" "$work/err" ||
    fail "the Qt host never saw the dialog among its windows: $(head -c 2000 "$work/err")"
echo "# from a window station that nobody sees, as a service's: 100 at once, the host alive"
expect_refusal "from a hidden window station" load_ways_host.exe hidden "$(windows_path "$dlls")"
echo "# no platform plugin beside the DLL: 100, the host alive"
expect_refusal "without the plugin" load_ways_host.exe full "$(windows_path "$work/no-plugin")"
echo "# the dialog's half missing: 100, config_name still right"
expect_refusal "without qbzetext_dialog.dll" load_ways_host.exe full \
    "$(windows_path "$work/no-dialog")"

[ "$failures" = 0 ] || { echo "FAIL: $failures checks of the load ways failed"; exit 1; }
echo "the load ways under Wine passed"
