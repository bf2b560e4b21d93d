#!/usr/bin/env bash
# Installs a Windows build into a fresh folder (stripped), checks that its DLLs find what they
# import, and packs its bin/ folder with wixl into an MSI for Program Files\Quillbay\ZET Setup.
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
# wixl finds the files relative to the current directory only.
(cd "$stage/bin" && wixl -a "$arch" -D SourceDir=. -D Win64=$win64 -o "$msi.new" "$wxs" "$files")
mv "$msi.new" "$msi"
echo "build-msi: $msi"
