#!/usr/bin/env bash
# Installs a Windows build into a fresh folder (stripped), checks that its DLLs find what they
# import, and packs its bin/ folder with wixl into an MSI for Program Files\Quillbay\ZET Setup.
# It installs whatever the build installs: build everything first (`cmake --build BUILD-DIR`).
# Usage: build-msi.sh BUILD-DIR [WXS [MSI]]
#   WXS  the product file configured by the build (default BUILD-DIR/packaging/windows/qbzetext.wxs)
#   MSI  the package to write (default BUILD-DIR/qbzetext-VERSION-x64.msi)
set -euo pipefail
build_dir=$(cd "${1:?usage: build-msi.sh BUILD-DIR [WXS [MSI]]}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
wxs=${2:-$build_dir/packaging/windows/qbzetext.wxs}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
msi=${3:-$build_dir/qbzetext-$version-x64.msi}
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
        --var var.SourceDir --win64 >"$files"
# wixl finds the files relative to the current directory only.
(cd "$stage/bin" && wixl -a x64 -D SourceDir=. -D Win64=yes -o "$msi.new" "$wxs" "$files")
mv "$msi.new" "$msi"
echo "build-msi: $msi"
