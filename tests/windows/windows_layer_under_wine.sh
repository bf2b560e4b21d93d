#!/usr/bin/env bash
# The Windows build's qbzetext.dll as a module and the Windows layer below its dialog, under Wine
# in a throwaway WINEPREFIX without a display: windows_layer_checks.exe, which the build links of
# the extension's own objects, runs in the extension's folder as it is shipped. It loads
# qbzetext.dll as a host does (exports by name and by ordinal, DllMain for every reason,
# config_name's buffer of the C run-time's heap), reads ODBC.INI through odbccp32.dll and takes
# the current directory through GetCurrentDirectoryA, near and past MAX_PATH.
# Exits 77 (skipped) where Wine is not installed.
# Usage: windows_layer_under_wine.sh BUILD_DIR QT_PREFIX
#   BUILD_DIR  a build of this tree made with cmake/mingw-w64-x86_64.cmake
#   QT_PREFIX  the Qt for Windows it was built with (scripts/qt-for-windows.sh prints it)
set -euo pipefail
WINE_TEST_WHAT="the Windows layer is not checked"
source "$(dirname "$0")/wine_session.sh"

app=$work/app
copy_extension_folder "$app"
checks=$build_dir/tests/windows/windows_layer_checks.exe
[ -f "$checks" ] || { echo "FAIL: $checks is not built"; exit 1; }
cp "$checks" "$app/"

init_wine_prefix
echo "# $("$wine" --version 2>/dev/null), no display"
for group in module directory; do
    arguments=()
    [ "$group" = module ] || arguments=("$group")
    (cd "$app" && timeout 60 "$wine" ./windows_layer_checks.exe "${arguments[@]}") \
        >"$work/out" 2>"$work/err" || fail "the $group checks exited $?: $(head -c 2000 "$work/err")"
    tr -d '\r' <"$work/out"
done
[ "$failures" = 0 ] || { echo "FAIL: $failures runs of the Windows layer checks failed"; exit 1; }
echo "the Windows layer under Wine passed"
