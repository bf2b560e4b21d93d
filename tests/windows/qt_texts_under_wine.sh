#!/usr/bin/env bash
# Qt's own texts in the dialog under Wine, from the folder as `cmake --install` lays it out: in
# German and French a field's context menu and the directory picker come from Qt's catalogue in
# translations/ beside the DLLs, and the catalogue is gone again once the call returns; without
# translations/ they are English, and the dialog still speaks German and cancels as ever. The
# host (qt_texts_host.cpp) has its own Qt application object and drives the dialog itself.
# Exits 77 (skipped) where Wine is not installed.
# Usage: qt_texts_under_wine.sh BUILD_DIR QT_PREFIX
#   BUILD_DIR  a Windows build of this tree, built (cmake/mingw-w64-x86_64.cmake or -i686.cmake)
#   QT_PREFIX  the Qt for Windows it was built with (scripts/qt-for-windows.sh prints it)
set -euo pipefail
WINE_TEST_WHAT="Qt's texts in the dialog are not checked"
source "$(dirname "$0")/wine_session.sh"

app=$work/stage/bin
cmake --install "$build_dir" --prefix "$work/stage" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; echo "FAIL: cmake --install $build_dir failed"; exit 1; }
for language in de fr; do
    [ -f "$app/translations/qtbase_$language.qm" ] || {
        echo "FAIL: no translations/qtbase_$language.qm in the installed folder" \
            "(the build machine lacks qt6-translations-l10n)"
        exit 1
    }
done
# Qt's headers as a Qt build takes them: as system headers, with the definitions of the modules.
qt_flags=(-DUNICODE -D_UNICODE -DQT_NO_DEBUG -DQT_CORE_LIB -DQT_GUI_LIB -DQT_WIDGETS_LIB
    -isystem "$qt_prefix/mkspecs/win32-g++")
for module in "" QtCore QtGui QtWidgets; do
    qt_flags+=(-isystem "$qt_prefix/include/$module")
done
"$compiler" -std=c++17 -Wall -Wextra -Werror -I"$source_dir/include" \
    -I"$source_dir/qbsupp/include" "${qt_flags[@]}" "$here/qt_texts_host.cpp" \
    "$app/qbsupp.dll" -L"$qt_prefix/lib" -lQt6Widgets -lQt6Gui -lQt6Core \
    -o "$app/qt_texts_host.exe"

init_wine_prefix
show_wine_on_x

# check NAME EXPECTED ENVIRONMENT...: runs the host in the environment given and compares what it
# prints, with its status, to EXPECTED.
check() {
    local name=$1 expected=$2 status=0
    shift 2
    (cd "$app" && exec timeout 60 env "$@" "$wine" ./qt_texts_host.exe) >"$work/out" \
        2>"$work/err" || status=$?
    local shown
    shown="$(tr -d '\r' <"$work/out")
status $status"
    [ "$shown" = "$expected
status 100" ] || fail "$name: shown
$shown
expected
$expected
status 100
$(head -c 2000 "$work/err")"
}

echo "# German: Qt's texts from translations/qtbase_de.qm, for the call only"
check German 'title Quillbay-DSN-Einrichtung
menu &Rückgängig
look in Suchen in:
directory Verzeichnis:
after &Undo' LC_ALL=de_DE.UTF-8

echo "# French: from translations/qtbase_fr.qm"
check French 'title Configuration du DSN Quillbay
menu &Annuler
look in Voir dans :
directory Dossier :
after &Undo' LC_ALL=fr_FR.UTF-8

echo "# German without translations/: Qt's texts in English, the dialog in German"
rm -r "$app/translations"
check "German without Qt's catalogue" 'title Quillbay-DSN-Einrichtung
menu &Undo
look in Look in:
directory Directory:
after &Undo' LC_ALL=de_DE.UTF-8

[ "$failures" = 0 ] || exit 1
echo "PASS"
