# What the Wine tests share, sourced by each: Wine for the build's target and its compilers (or
# exit 77, wine_loader.sh), a work folder removed at exit with everything started in it, the DLLs
# an extension's folder holds, and a throwaway WINEPREFIX whose windows go to a fresh Xvfb.
# Before sourcing: build_dir, qt_prefix and source_dir set; WINE_TEST_WHAT says what a skip skips.

source "$source_dir/tests/windows/wine_loader.sh"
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

# The prefix's processes gone, Tahoma in place (from fonts-wine: Debian's Wine 8 does not find
# it in its data folder, and would draw dialogs in a serif font), and an X server to show on.
show_wine_on_x() {
    local font
    timeout 30 "$wineserver" -w
    for font in /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf; do
        [ ! -f "$font" ] || cp "$font" "$WINEPREFIX/drive_c/windows/Fonts/"
    done
    start_x_server
    echo "# $("$wine" --version 2>/dev/null), $windows_bits-bit, in Xvfb $DISPLAY"
}
