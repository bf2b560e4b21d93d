#!/usr/bin/env bash
# The MSI under Wine: built from a Windows build (`--target msi`), installed with msiexec /qn
# into a throwaway WINEPREFIX, where exactly the deployed folder must land under
# C:\Program Files\Quillbay\ZET Setup (a 32-bit build's under Program Files (x86)), with the
# licences and without the developer's files, and nothing of the driver in the registry; each
# module of ours carries the project's version resource; the README's Windows block, run as
# written, registers the driver so that SQLConfigDataSource works through the installed setup
# DLL; a host in another folder runs the installed extension once (OK pressed in Xvfb) where the
# extension finds its Qt from its own folder; the next version installed over it must replace
# it, and so must a rebuild of that version; msiexec /x must then leave no file, folder or key
# of ours behind. Then into a folder of the administrator's choice with the Development
# feature: the next version without INSTALLDIR goes into that same folder, and /x empties it.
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


init_wine_prefix
installed="$WINEPREFIX/drive_c/$program_files/Quillbay/ZET Setup"
installed_windows="C:\\$program_files\\Quillbay\\ZET Setup"
# The files of the folder, one path a line, relative to it.
listing() { (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort); }
# A registry key's values as reg prints them (Wine's reg ends its lines with CR LF).
reg_query() { timeout 30 "$wine" reg query "$@" 2>/dev/null | tr -d '\r'; }
# The products of ours installed, by name and version.
products() {
    reg_query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s |
        sed -n 's/^ *DisplayName *REG_SZ *\(Quillbay ZET Setup .*\)/\1/p'
}
# The folder the MSI's own key names.
install_dir() {
    reg_query 'HKLM\Software\Quillbay\ZET Setup' /v InstallDir |
        sed -n 's/^ *InstallDir *REG_SZ *//p'
}
install_msi() { # WHAT MSI [PROPERTY=VALUE...]
    local what=$1 package=$2
    shift 2
    timeout 120 "$wine" msiexec /i "$package" /qn "$@" >"$work/msiexec.log" 2>&1 ||
        fail "msiexec /i of $what failed: $(head -c 2000 "$work/msiexec.log")"
    timeout 30 "$wineserver" -w
}
remove_msi() { # MSI
    timeout 120 "$wine" msiexec /x "$1" /qn >"$work/remove.log" 2>&1 ||
        fail "msiexec /x failed: $(head -c 2000 "$work/remove.log")"
    timeout 30 "$wineserver" -w
}

echo "# msiexec /i: the deployed folder under Program Files, nothing of the driver registered"
# From the prefix's C:, where msiexec also finds it again for the removal.
cp "$msi" "$WINEPREFIX/drive_c/qbzetext.msi"
install_msi "version $version" 'C:\qbzetext.msi'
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
[ "$(install_dir)" = "$installed_windows\\" ] ||
    fail "InstallDir does not name the folder: $(reg_query 'HKLM\Software\Quillbay\ZET Setup')"
# The licences beside what they cover; the developer's files only when asked for.
for licence in LICENSE.txt THIRD-PARTY-NOTICES.txt LGPL-3.txt GPL-3.txt Qt-copyright.txt \
    GCC-copyright.txt mingw-w64-copyright.txt; do
    [ -s "$installed/licenses/$licence" ] || fail "the folder has no licenses\\$licence"
done
grep -q "qt6-base $(dpkg-query --show --showformat='${source:Version}' libqt6core6 2>/dev/null)" \
    "$installed/licenses/THIRD-PARTY-NOTICES.txt" ||
    fail "THIRD-PARTY-NOTICES.txt does not name the source of the folder's Qt"
[ ! -e "$installed/include" ] && [ ! -e "$installed/lib" ] ||
    fail "the developer's files were installed unasked"

echo "# the version resource of each module of ours: the project's version and names"
"$c_compiler" -std=c11 -Wall -Wextra -Werror "$here/file_version_win.c" -lversion \
    -o "$WINEPREFIX/drive_c/file_version.exe"
modules=(qbzetext.dll qbzetext_dialog.dll qbsupp.dll qbzetsetup.dll qbzetsetup_dialog.dll dsn-setup.exe)
versions=$(cd "$WINEPREFIX/drive_c" && timeout 60 "$wine" ./file_version.exe \
    "${modules[@]/#/$installed_windows\\}" 2>/dev/null | tr -d '\r')
for module in "${modules[@]}"; do
    [ ! -f "$stage/$module" ] ||
        grep -qxF "$module $version.0 $version.0|Quillbay ZET Setup|Quillbay|$version" <<<"$versions" ||
        fail "$module's version resource: $(grep "^$module " <<<"$versions")"
done

echo "# the README's Windows block as written: the driver registered over the template"
if [ -f "$installed/qbzetsetup.dll" ]; then
    # The block of the MSI of this width, but its msiexec line (the package is installed).
    # Wine 8's odbccp32.dll loads the driver's Driver= DLL for ConfigDSN, where Windows loads
    # Setup=: the driver itself is no part of this, so the driver DLL it names is the setup DLL.
    awk -v arch="$msi_arch" '
        /^```bat/ { inside = 1; block = ""; next }
        /^```/ && inside { inside = 0; if (block ~ ("-" arch "\\.msi")) print block; next }
        inside { block = block $0 "\n" }' "$source_dir/README.md" |
        grep -v 'msiexec ' |
        sed "s|^set \"driver=.*\"|set \"driver=${installed_windows//\\/\\\\}\\\\qbzetsetup.dll\"|" |
        sed 's/$/\r/' >"$WINEPREFIX/drive_c/readme.cmd"
    grep -q 'reg' "$WINEPREFIX/drive_c/readme.cmd" ||
        fail "the README has no Windows block for the $msi_arch MSI"
    (cd "$WINEPREFIX/drive_c" && timeout 60 "$wine" cmd /c 'C:\readme.cmd') >"$work/readme.log" 2>&1 ||
        fail "the README's block failed: $(tr -d '\r' <"$work/readme.log")"
    timeout 30 "$wineserver" -w
    setup=$(reg_query 'HKLM\Software\ODBC\ODBCINST.INI\Quillbay ZET' /v Setup |
        sed -n 's/^ *Setup *REG_SZ *//p')
    [ "$setup" = "$installed_windows\\qbzetsetup.dll" ] ||
        fail "after the README's block Setup is '$setup'"
    [ -n "$(reg_query 'HKLM\Software\ODBC\ODBCINST.INI\Quillbay ZET' /v Driver |
        sed -n 's/^ *Driver *REG_SZ *//p')" ] || fail "after the README's block Driver is empty"
    reg_query 'HKLM\Software\ODBC\ODBCINST.INI\ODBC Drivers' /v 'Quillbay ZET' | grep -q Installed ||
        fail "after the README's block the driver is not listed in ODBC Drivers"
    # The 32-bit entry is in the 32-bit view alone, where 32-bit programs look.
    [ "$windows_bits" = 64 ] ||
        ! reg_query 'HKLM\Software\ODBC\ODBCINST.INI\Quillbay ZET' /reg:64 >/dev/null ||
        fail "the 32-bit entry is in the 64-bit view"

    echo "# the driver as registered: SQLConfigDataSource adds, configures and removes through it"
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

# Wine 8 drops the UpgradeCode's list of products when a major upgrade removes the old one, so
# that the product installed by an upgrade is not found by the next: each upgrade here starts
# from a fresh installation.
echo "# a rebuild of the same version over it: one product left, with the whole folder"
# The same folder, packed with the next build number as wixl packs it for the build.
IFS=. read -r major minor patch <<<"$version"
next=$major.$minor.$((patch + 1))
sed "s/Version=\"$version\"/Version=\"$next\"/; s/ $version\"/ $next\"/" \
    "$build_dir/packaging/windows/qbzetext.wxs" >"$work/next.wxs"
# pack VERSION-WXS MSI: the build's folder packed as build-msi.sh packs it, with another product
# file; each run gives a new ProductCode, as a rebuild does.
pack() {
    MINGW_OBJDUMP=$objdump MSI_ARCH=$msi_arch "$source_dir/packaging/windows/build-msi.sh" \
        "$build_dir" "$1" "$2" >"$work/pack.log" 2>&1 ||
        { cat "$work/pack.log"; echo "FAIL: build-msi.sh did not pack $2"; exit 1; }
}
pack "$build_dir/packaging/windows/qbzetext.wxs" "$WINEPREFIX/drive_c/rebuilt.msi"
install_msi "the rebuilt $version" 'C:\rebuilt.msi'
[ "$(products)" = "$product $version" ] || fail "after the rebuild these are installed: $(products)"
[ -d "$installed" ] && [ "$(listing "$installed")" = "$(listing "$stage")" ] ||
    fail "after the rebuild the folder is not the deployed one"

echo "# msiexec /x: no file of ours left"
remove_msi 'C:\rebuilt.msi'
[ ! -e "$installed" ] || fail "left behind: $(listing "$installed" | tr '\n' ' ')"
[ ! -e "$WINEPREFIX/drive_c/$program_files/Quillbay" ] || fail "the Quillbay folder is left behind"
! reg_query 'HKLM\Software\Quillbay' >/dev/null || fail "HKLM\Software\Quillbay is left behind"
[ -z "$(reg_query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s |
    grep 'Quillbay ZET Setup')" ] || fail "an installed product is still listed"
# Nor a copy anywhere else (the packages themselves in C:\ aside).
left=$(cd "$WINEPREFIX/drive_c" && find . -type f \( -iname 'qbzetext*.dll' -o -iname 'qbsupp.dll' \
    -o -iname 'qbzetsetup.dll' -o -iname 'qbzetext-odbcinst.reg' \) -not -path './host/*')
[ -z "$left" ] || fail "left behind: $left"

echo "# into a folder of one's own, with the developer's files; the next version goes there too"
custom="$WINEPREFIX/drive_c/ZET Custom"
install_msi "version $version into C:\\ZET Custom" 'C:\qbzetext.msi' 'INSTALLDIR=C:\ZET Custom' \
    ADDLOCAL=ALL
for file in include/qbzetext.h include/qbsupp.h lib/libqbsupp.dll.a qbzetext.dll; do
    [ -f "$custom/$file" ] || fail "the installation into C:\\ZET Custom has no $file"
done
pack "$work/next.wxs" "$WINEPREFIX/drive_c/next.msi"
# Windows keeps the installed features on an upgrade (MigrateFeatureStates); Wine 8 falls back
# to the defaults, so the features are named again.
install_msi "version $next without INSTALLDIR" 'C:\next.msi' ADDLOCAL=ALL
[ "$(products)" = "$product $next" ] || fail "after the upgrade these are installed: $(products)"
[ ! -e "$installed" ] || fail "the upgrade went to the default folder: $(listing "$installed" | head -n 3)"
[ "$(listing "$custom")" = "$( (listing "$stage"; cd "$stage/.." && find include lib -type f) |
    LC_ALL=C sort)" ] ||
    fail "after the upgrade C:\\ZET Custom is not the deployed folder and the developer's files: $(listing "$custom" | tr '\n' ' ')"
[ "$(install_dir)" = 'C:\ZET Custom\' ] ||
    fail "after the upgrade InstallDir is: $(reg_query 'HKLM\Software\Quillbay\ZET Setup')"
remove_msi 'C:\next.msi'
[ ! -e "$custom" ] || fail "left behind in C:\\ZET Custom: $(listing "$custom" | tr '\n' ' ')"

[ "$failures" = 0 ] || { echo "FAIL: $failures checks of the MSI under Wine failed"; exit 1; }
echo "the MSI under Wine passed"
