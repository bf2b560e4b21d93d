#!/usr/bin/env bash
# The MSI under Wine: built from a Windows build (`--target msi`), installed with msiexec /qn
# into a throwaway WINEPREFIX, where exactly the deployed folder must land under
# C:\Program Files\Quillbay\ZET Setup (a 32-bit build's under Program Files (x86)) and nothing
# of the driver in the registry; the .reg template it installs, imported as its text says
# (regedit /S; a 32-bit one with reg import /reg:32), must name the installed setup DLL; a host in
# another folder runs the installed extension once (OK pressed in Xvfb) where the extension
# finds its Qt from its own folder; the next version installed over it must replace it, and
# msiexec /x must then leave no file, folder or key of ours behind.
# The import check of the deployed folder must also catch a runtime DLL that is missing.
# Exits 77 (skipped) where Wine or wixl is not installed.
# Usage: msi_under_wine.sh BUILD_DIR QT_PREFIX
#   BUILD_DIR  a Windows build of this tree (cmake/mingw-w64-x86_64.cmake or -i686.cmake)
#   QT_PREFIX  the Qt for Windows it was built with (scripts/qt-for-windows.sh prints it)
set -euo pipefail
WINE_TEST_WHAT="the MSI is not installed"
command -v wixl >/dev/null ||
    { echo "SKIP: wixl is not installed (scripts/install-deps.sh --windows): no MSI"; exit 77; }
source "$(dirname "$0")/wine_session.sh"
[ -f "$qt_prefix/bin/Qt6Core.dll" ] || { echo "FAIL: $qt_prefix holds no Qt for Windows"; exit 1; }

# Everything first: the installation takes whatever the build installs.
cmake --build "$build_dir" >"$work/build.log" 2>&1 ||
    { tail -n 40 "$work/build.log"; echo "FAIL: $build_dir does not build"; exit 1; }
cmake --build "$build_dir" --target msi >"$work/build.log" 2>&1 ||
    { cat "$work/build.log"; echo "FAIL: the msi target did not build (was wixl found when $build_dir was configured?)"; exit 1; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
# The target's package, folder and name (see packaging/windows/CMakeLists.txt).
if [ "$windows_bits" = 64 ]; then
    msi_arch=x64 win64=yes program_files='Program Files' product='Quillbay ZET Setup'
else
    msi_arch=x86 win64=no program_files='Program Files (x86)' product='Quillbay ZET Setup (32-bit)'
fi
msi=$build_dir/qbzetext-$version-$msi_arch.msi
stage=$build_dir/packaging/windows/stage/bin
[ -f "$msi" ] || { echo "FAIL: $msi was not made"; exit 1; }
echo "# $(basename "$msi"): $(stat -c %s "$msi") bytes, from $(find "$stage" -type f | wc -l) files"
# The platform Windows Installer checks: x64 packages refuse 32-bit Windows, Intel ones run on both.
if [ "$windows_bits" = 64 ]; then platform=x64; else platform=Intel; fi
msi_platform=$(msiinfo suminfo "$msi" | sed -n 's/^Template: //p')
[ "$msi_platform" = "$platform;1033" ] || fail "$(basename "$msi") is for '$msi_platform', not $platform"

echo "# the import check: a folder without libwinpthread-1.dll is refused, and says who needs it"
cp -r "$stage" "$work/incomplete"
rm "$work/incomplete/libwinpthread-1.dll"
if MINGW_OBJDUMP=$objdump "$source_dir/packaging/windows/check-imports.sh" "$work/incomplete" \
    >"$work/check.out" 2>&1; then
    fail "the import check passed a folder without libwinpthread-1.dll"
else
    grep -qx 'libstdc++-6.dll: libwinpthread-1.dll' "$work/check.out" ||
        fail "the import check did not name libstdc++-6.dll's import: $(cat "$work/check.out")"
fi

init_wine_prefix
installed="$WINEPREFIX/drive_c/$program_files/Quillbay/ZET Setup"
installed_windows="C:\\$program_files\\Quillbay\\ZET Setup"
# The files of the folder, one path a line, relative to it.
listing() { (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort); }
# A registry key's values as reg prints them (Wine's reg ends its lines with CR LF).
reg_query() { timeout 30 "$wine" reg query "$@" 2>/dev/null | tr -d '\r'; }

echo "# msiexec /i: the deployed folder under Program Files, nothing of the driver registered"
# From the prefix's C:, where msiexec also finds it again for the removal.
cp "$msi" "$WINEPREFIX/drive_c/qbzetext.msi"
timeout 120 "$wine" msiexec /i 'C:\qbzetext.msi' /qn >"$work/install.log" 2>&1 ||
    fail "msiexec /i failed: $(head -c 2000 "$work/install.log")"
timeout 30 "$wineserver" -w
if [ -d "$installed" ]; then
    [ "$(listing "$installed")" = "$(listing "$stage")" ] ||
        fail "the installed folder differs from the deployed one: $(diff <(listing "$stage") <(listing "$installed"))"
    cmp -s "$installed/qbzetext.dll" "$stage/qbzetext.dll" ||
        fail "the installed qbzetext.dll is not the deployed one"
else
    fail "msiexec made no $installed"
fi
! reg_query 'HKLM\Software\ODBC\ODBCINST.INI\Quillbay ZET' >"$work/before.reg" ||
    fail "the MSI registered the driver: $(cat "$work/before.reg")"
! reg_query 'HKLM\Software\ODBC\ODBCINST.INI\ODBC Drivers' /v 'Quillbay ZET' >/dev/null ||
    fail "the MSI listed the driver in ODBC Drivers"
# Its own key names the folder, for a driver's installer.
[ "$(reg_query 'HKLM\Software\Quillbay\ZET Setup' /v InstallDir |
    sed -n 's/^ *InstallDir *REG_SZ *//p')" = "$installed_windows\\" ] ||
    fail "InstallDir does not name the folder: $(reg_query 'HKLM\Software\Quillbay\ZET Setup')"

echo "# the .reg template: Setup names the installed setup DLL"
if [ -f "$installed/qbzetsetup.dll" ]; then
    template="$installed_windows\\qbzetext-odbcinst.reg"
    if [ "$windows_bits" = 64 ]; then
        import=(regedit /S "$template")
    else
        import=(reg import "$template" /reg:32)
    fi
    grep -qF "(${import[0]} " "$installed/qbzetext-odbcinst.reg" ||
        fail "the template does not say to import it with ${import[0]}"
    timeout 60 "$wine" "${import[@]}" >"$work/regedit.log" 2>&1 ||
        fail "${import[0]} did not import the template: $(cat "$work/regedit.log")"
    timeout 30 "$wineserver" -w
    setup=$(reg_query 'HKLM\Software\ODBC\ODBCINST.INI\Quillbay ZET' /v Setup |
        sed -n 's/^ *Setup *REG_SZ *//p')
    [ "$setup" = "$installed_windows\\qbzetsetup.dll" ] ||
        fail "the template's Setup is '$setup'"
    # The 32-bit entry is in the 32-bit view alone, where 32-bit programs look.
    [ "$windows_bits" = 64 ] ||
        ! reg_query 'HKLM\Software\ODBC\ODBCINST.INI\Quillbay ZET' /reg:64 >/dev/null ||
        fail "the 32-bit template's entry is in the 64-bit view"

    echo "# the driver as registered: SQLConfigDataSource adds, configures and removes through it"
    # Wine 8's odbccp32.dll loads the driver's Driver= DLL for ConfigDSN, where Windows loads
    # Setup=: the driver itself is no part of this, so Driver= names the setup DLL here.
    timeout 30 "$wine" reg add 'HKLM\Software\ODBC\ODBCINST.INI\Quillbay ZET' /v Driver /d "$setup" \
        /f >/dev/null 2>&1 || fail "the driver's Driver= could not be set"
    config_dir="$WINEPREFIX/drive_c/config"
    mkdir -p "$config_dir"
    "$c_compiler" -std=c11 -Wall -Wextra -Werror \
        "$here/config_data_source_win.c" -lodbccp32 -o "$config_dir/config_data_source.exe"
    configure() { (cd "$config_dir" && "$wine" ./config_data_source.exe "$@" 2>/dev/null | tr -d '\r'); }
    [ "$(configure config 1 DSN=installed 'schema_path=C:\zet\installed' | head -n1)" = result=1 ] ||
        fail "add through the installed setup DLL failed"
    [ "$(configure read user installed schema_path)" = 'C:\zet\installed' ] ||
        fail "the added data source reads back as '$(configure read user installed schema_path)'"
    [ "$(configure config 2 DSN=installed 'data_path=D:\zet\installed' | head -n1)" = result=1 ] ||
        fail "configure through the installed setup DLL failed"
    [ "$(configure read user installed data_path)" = 'D:\zet\installed' ] ||
        fail "the configured entry reads back as '$(configure read user installed data_path)'"
    [ "$(configure config 3 DSN=installed | head -n1)" = result=1 ] ||
        fail "remove through the installed setup DLL failed"
    ! reg_query 'HKCU\Software\ODBC\ODBC.INI\installed' >/dev/null ||
        fail "the removed data source is still in the registry"
    timeout 30 "$wineserver" -w
else
    echo "# skipped: this build has no qbzetsetup.dll, and so no template"
fi

echo "# the installed qbzetext.dll, loaded by a host in another folder by its full path"
# A qbzetext.dll that imports Qt itself cannot be loaded by full path from another folder: the
# loader looks for Qt beside the host's program, not beside the DLL.
if ! "$objdump" -p "$stage/qbzetext.dll" | grep -qi 'DLL Name: Qt6Core.dll'; then
    host_dir="$WINEPREFIX/drive_c/host"
    mkdir -p "$host_dir"
    cat >"$work/installed_host.cpp" <<'HOST'
// Loads the extension by its full path and the support library from the folder named, calls
// complete_info on a small list and prints the pairs. Exits with its result, or 2 when
// something cannot load.
#include "qbsupp.h"
#include "qbzetext.h"

#include <windows.h>

#include <cstdio>
#include <string>

template <typename Function> Function resolve(HMODULE module, const char *name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void *>(GetProcAddress(module, name)));
}

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    const std::string folder = argv[1];
    const HMODULE extension = LoadLibraryA((folder + "\\qbzetext.dll").c_str());
    const HMODULE support =
        LoadLibraryExA((folder + "\\qbsupp.dll").c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!extension || !support) {
        std::fprintf(stderr, "installed_host: cannot load (error %lu)\n", GetLastError());
        return 2;
    }
    const auto create = resolve<decltype(&qbsupp_list_create)>(support, "qbsupp_list_create");
    const auto count =
        resolve<decltype(&qbsupp_list_pair_count)>(support, "qbsupp_list_pair_count");
    const auto key = resolve<decltype(&qbsupp_list_pair_key)>(support, "qbsupp_list_pair_key");
    const auto value =
        resolve<decltype(&qbsupp_list_pair_value)>(support, "qbsupp_list_pair_value");
    const auto complete_info = resolve<qbzetext_complete_info_fn>(extension, "complete_info");
    if (!create || !count || !key || !value || !complete_info)
        return 2;
    qbsupp_list *const attributes = create("DSN=sales\0schema_path=C:\\zet\\schema\0");
    const uint32_t host_record[2] = {0, 7};
    const int32_t result = complete_info(attributes, nullptr, nullptr, nullptr, host_record);
    for (size_t i = 0; i < count(attributes); ++i)
        std::printf("%s=%s\n", key(attributes, i), value(attributes, i));
    return result;
}
HOST
    "$compiler" -std=c++17 -Wall -Wextra -Werror -static \
        -I"$source_dir/include" -I"$source_dir/qbsupp/include" "$work/installed_host.cpp" \
        -o "$host_dir/installed_host.exe"
    show_wine_on_x
    start_in "$host_dir" ./installed_host.exe "$installed_windows"
    if answer_dialog "the installed dialog" press_ok; then
        [ "$status" = 0 ] || fail "OK in the installed dialog exited $status: $(head -c 2000 "$work/err")"
        grep -qx 'SCHEMA_PATH=C:\\zet\\schema' <(output) ||
            fail "the installed dialog gave other pairs: $(output)"
    fi
    timeout 30 "$wineserver" -w
else
    echo "# skipped: qbzetext.dll imports Qt6Core.dll, so it cannot load from another folder yet"
fi

echo "# a later version over it: one product left, the later one, with the whole folder"
# The same folder, packed with the next build number as wixl packs it for the build.
IFS=. read -r major minor patch <<<"$version"
next=$major.$minor.$((patch + 1))
sed "s/Version=\"$version\"/Version=\"$next\"/; s/ $version\"/ $next\"/" \
    "$build_dir/packaging/windows/qbzetext.wxs" >"$work/next.wxs"
(cd "$stage" && wixl -a $msi_arch -D SourceDir=. -D Win64=$win64 -o "$WINEPREFIX/drive_c/next.msi" \
    "$work/next.wxs" "$build_dir/packaging/windows/files.wxs") >"$work/next.log" 2>&1 ||
    { cat "$work/next.log"; echo "FAIL: wixl did not pack version $next"; exit 1; }
timeout 120 "$wine" msiexec /i 'C:\next.msi' /qn >"$work/upgrade.log" 2>&1 ||
    fail "msiexec /i of version $next failed: $(head -c 2000 "$work/upgrade.log")"
timeout 30 "$wineserver" -w
products=$(reg_query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s |
    sed -n 's/^ *DisplayName *REG_SZ *\(Quillbay ZET Setup .*\)/\1/p')
[ "$products" = "$product $next" ] ||
    fail "after the upgrade these are installed: ${products:-none}"
[ -d "$installed" ] && [ "$(listing "$installed")" = "$(listing "$stage")" ] ||
    fail "after the upgrade the folder is not the deployed one"

echo "# msiexec /x: no file of ours left"
timeout 120 "$wine" msiexec /x 'C:\next.msi' /qn >"$work/remove.log" 2>&1 ||
    fail "msiexec /x failed: $(head -c 2000 "$work/remove.log")"
timeout 30 "$wineserver" -w
[ ! -e "$installed" ] || fail "left behind: $(listing "$installed" | tr '\n' ' ')"
[ ! -e "$WINEPREFIX/drive_c/$program_files/Quillbay" ] || fail "the Quillbay folder is left behind"
! reg_query 'HKLM\Software\Quillbay' >/dev/null || fail "HKLM\Software\Quillbay is left behind"
[ -z "$(reg_query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s |
    grep 'Quillbay ZET Setup')" ] || fail "an installed product is still listed"
# Nor a copy anywhere else (the packages themselves in C:\ aside).
left=$(cd "$WINEPREFIX/drive_c" && find . -type f \( -iname 'qbzetext*.dll' -o -iname 'qbsupp.dll' \
    -o -iname 'qbzetsetup.dll' -o -iname 'qbzetext-odbcinst.reg' \) -not -path './host/*')
[ -z "$left" ] || fail "left behind: $left"

[ "$failures" = 0 ] || { echo "FAIL: $failures checks of the MSI under Wine failed"; exit 1; }
echo "the MSI under Wine passed"
