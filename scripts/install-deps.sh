#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, when any is missing.
set -euo pipefail

packages=(
    cmake g++ make pkg-config binutils clang-format valgrind clang libclang-rt-14-dev
    qt6-base-dev libgl-dev libxcb1-dev qt6-l10n-tools qt6-tools-dev
    unixodbc-dev libodbcinst2
    fonts-dejavu-core xvfb xdotool
    dpkg-dev file g++-mingw-w64-x86-64
)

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
