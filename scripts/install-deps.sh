#!/usr/bin/env bash
# Installs the Debian packages that are missing: what building and running need, and with
# --test what the test suite needs besides (--windows: the Windows build, --bench: the
# benchmark). Says what it does on standard error only.
# Usage: install-deps.sh [--test | --windows | --bench]
set -euo pipefail
exec >&2

# Building the extension, its support library and dsn-setup, and running them.
run_packages=(
    cmake g++ make pkg-config
    qt6-base-dev libgl-dev libxcb1-dev qt6-l10n-tools qt6-tools-dev
    unixodbc-dev libodbcinst2 odbcinst
    fonts-dejavu-core
)

# The test suite: format check, sanitizers and fuzzing, valgrind, the X server tests, the
# Debian packages, Wine for the Windows build's tests (whose compilers are --windows'), and the
# second user that the writer's tests make (useradd) and the ACLs they set.
test_packages=(
    binutils file git clang-format valgrind clang libclang-rt-14-dev
    xvfb xdotool weston qt6-wayland libiodbc2 iodbc qt6-gtk-platformtheme man-db locales
    qt6-translations-l10n
    x11-utils openbox wmctrl
    dpkg-dev debhelper lintian
    wine64 strace
    passwd acl
)

# Qt for Windows from Debian's source (scripts/qt-for-windows.sh) and the DLLs built with it;
# Wine's own fonts (Tahoma, as on Windows) for their dialog under Wine; wixl for the MSI and
# msitools to look into it.
windows_packages=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
    gcc-mingw-w64-i686-posix dpkg-dev ninja-build perl xz-utils
    fonts-wine wixl msitools
)

# The benchmark's first calls start X servers of their own; its parse counts trace the setup
# library.
bench_packages=(xvfb strace)

packages=("${run_packages[@]}")
case "${1:-}" in
--test) packages+=("${test_packages[@]}") ;;
--windows) packages+=("${windows_packages[@]}") ;;
--bench) packages+=("${bench_packages[@]}") ;;
'') ;;
*) echo "usage: $0 [--test | --windows | --bench]"; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
run_as_root=()
[ "$(id -u)" -eq 0 ] || run_as_root=(sudo)
"${run_as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${run_as_root[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
