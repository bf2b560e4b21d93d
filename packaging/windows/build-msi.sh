#!/usr/bin/env bash
# Installs a Windows build into a fresh folder (stripped), checks that its DLLs find what they
# import, and packs its bin/ folder with wixl into an MSI for Program Files\Quillbay\ZET Setup,
# with its include/ and lib/ as the Development feature (not installed by default). What wixl
# leaves out it adds with msibuild: the file versions, and a same-version rebuild as an upgrade.
# It installs whatever the build installs: build everything first (`cmake --build BUILD-DIR`).
# Usage: build-msi.sh BUILD-DIR [WXS [MSI]]
#   WXS  the product file configured by the build (default BUILD-DIR/packaging/windows/qbzetext.wxs)
#   MSI  the package to write (default BUILD-DIR/qbzetext-VERSION-ARCH.msi)
# MSI_ARCH: x64 (the default) or x86, the build's target; MINGW_OBJDUMP: its objdump.
set -euo pipefail
build_dir=$(cd "${1:?usage: build-msi.sh BUILD-DIR [WXS [MSI]]}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
wxs=${2:-$build_dir/packaging/windows/qbzetext.wxs}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
arch=${MSI_ARCH:-x64}
case $arch in
x64) heat_options=(--win64) win64=yes ;;
x86) heat_options=() win64=no ;;
*) echo "build-msi: MSI_ARCH is x64 or x86, not $arch" >&2; exit 2 ;;
esac
msi=${3:-$build_dir/qbzetext-$version-$arch.msi}
[ -f "$wxs" ] || { echo "build-msi: $wxs is missing: is $build_dir a Windows build with wixl found?" >&2; exit 2; }

stage=$build_dir/packaging/windows/stage
rm -rf "$stage"
cmake --install "$build_dir" --prefix "$stage" --strip >"$stage.log" ||
    { cat "$stage.log" >&2; exit 1; }
"$here/check-imports.sh" "$stage/bin"

# One component a file, each with the GUID that wixl derives from its place in the folder, so
# that it stays the same from version to version.
files=$build_dir/packaging/windows/files.wxs
# The folder's own files first, then each subfolder's, so that each folder is one Directory.
(cd "$stage/bin" && find . -maxdepth 1 -type f | LC_ALL=C sort &&
    find . -mindepth 2 -type f | LC_ALL=C sort) | sed 's|^\./||' |
    wixl-heat -p '' --directory-ref INSTALLDIR --component-group InstalledFiles \
        --var var.SourceDir "${heat_options[@]}" >"$files"
# The host developer's files, in include\ and lib\ of the same folder.
developer_files=$build_dir/packaging/windows/developer-files.wxs
(cd "$stage" && find include lib -type f | LC_ALL=C sort) |
    wixl-heat -p '' --directory-ref INSTALLDIR --component-group DeveloperFiles \
        --var var.StageDir "${heat_options[@]}" >"$developer_files"
# wixl finds the files relative to the current directory only.
(cd "$stage/bin" && wixl -a "$arch" -D SourceDir=. -D StageDir=.. -D Win64=$win64 \
    -o "$msi.new" "$wxs" "$files" "$developer_files")

# A module's version (its VS_FIXEDFILEINFO), empty for a file without one.
file_version() {
    perl -0777 -ne 'if (/\xBD\x04\xEF\xFE.{4}(.{8})/s) {
        my ($ms, $ls) = unpack("VV", $1);
        printf "%d.%d.%d.%d\n", $ms >> 16, $ms & 0xffff, $ls >> 16, $ls & 0xffff }' "$1"
}
# Windows Installer replaces a versioned file only with a newer version, and takes a file of
# the MSI without one for unversioned, which never replaces a versioned one: so each module's
# File row carries its version, and has no hash, which is for unversioned files only.
queries=()
while IFS=$'\t' read -r id path; do
    module_version=$(file_version "$stage/bin/$path")
    [ -n "$module_version" ] || continue
    queries+=(-q "UPDATE \`File\` SET \`Version\` = '$module_version' WHERE \`File\` = '$id'"
        -q "DELETE FROM \`MsiFileHash\` WHERE \`File_\` = '$id'")
done < <(sed -n 's|.*<File Id="\([^"]*\)".* Source="$(var.SourceDir)/\([^"]*\)".*|\1\t\2|p' "$files")
# wixl's MajorUpgrade finds only older versions: the Upgrade row is made to include this one, so
# that a rebuild of the same version replaces the installed one rather than installing beside it.
read -r upgrade_code version_max attributes < <(msiinfo export "$msi.new" Upgrade | tr -d '\r' |
    awk -F'\t' '$7 == "WIX_UPGRADE_DETECTED" { print $1, $3, $5 }')
[ -n "$version_max" ] || { echo "build-msi: wixl made no Upgrade row for older versions" >&2; exit 1; }
queries+=(-q "DELETE FROM \`Upgrade\` WHERE \`ActionProperty\` = 'WIX_UPGRADE_DETECTED'"
    -q "INSERT INTO \`Upgrade\` (\`UpgradeCode\`, \`VersionMax\`, \`Attributes\`, \`ActionProperty\`) VALUES ('$upgrade_code', '$version_max', $((attributes | 0x200)), 'WIX_UPGRADE_DETECTED')")
msibuild "$msi.new" "${queries[@]}"
mv "$msi.new" "$msi"
echo "build-msi: $msi"
