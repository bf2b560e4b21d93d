#!/usr/bin/env bash
# Builds qbzetext.dll (Qt-free, with the stand-in for the Qt side) and the Windows test program
# wine_checks.exe with mingw-w64, and runs the program under Wine in a throwaway prefix: the
# DLL loaded as a Windows host loads it, its exports, the current directory through the
# Windows API and ODBC.INI read from Wine's registry through odbccp32.dll.
# Exits 77 (skipped) where Wine is not installed.
# Usage: run_under_wine.sh SOURCE_DIR SOURCE_LIST (as check_windows_sources.sh takes them)
set -euo pipefail
source_dir=$(cd "$1" && pwd)
source_list=$2
here=$(cd "$(dirname "$0")" && pwd)

# Debian's wine64 package puts its loader in /usr/lib/wine; the wine package adds wrappers.
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
if [ ! -x "$wine" ] || [ ! -x "$wineserver" ]; then
    echo "SKIP: Wine is not installed (apt-get install wine64): the Windows build is not run"
    exit 77
fi

work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all
# No Mono or Gecko installers at the first start, and no display: nothing here draws.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
cleanup() {
    "$wineserver" -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

built="$work/built"
mkdir "$built"
"$here/check_windows_sources.sh" "$source_dir" "$source_list" "$built" >"$work/build.log" 2>&1 ||
    { cat "$work/build.log"; echo "FAIL: the Windows build failed"; exit 1; }
x86_64-w64-mingw32-g++ -std=c++17 -Wall -Wextra -Werror -I"$source_dir/src" \
    -I"$source_dir/include" -I"$source_dir/qbsupp/include" "$here/wine_checks.cpp" \
    "$built/current_directory_win.o" "$built/odbc_installer.o" "$built/odbc_ini_files_win.o" \
    "$built/shared_library.o" "$built/shared_library_win.o" \
    -static-libgcc -static-libstdc++ -o "$built/wine_checks.exe"

start=$(date +%s%N)
timeout 100 "$wine" wineboot --init >"$work/wineboot.log" 2>&1 ||
    { cat "$work/wineboot.log"; echo "FAIL: wineboot did not set up the prefix"; exit 1; }
echo "# $("$wine" --version 2>/dev/null), prefix set up in $((($(date +%s%N) - start) / 1000000)) ms"

failures=0
cd "$built"
for group in module directory; do
    arguments=()
    [ "$group" = module ] || arguments=("$group")
    timeout 60 "$wine" ./wine_checks.exe "${arguments[@]}" | tr -d '\r' || failures=$((failures + 1))
done
[ "$failures" = 0 ] || { echo "FAIL: $failures runs under Wine failed"; exit 1; }
echo "all checks under Wine passed"
