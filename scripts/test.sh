#!/usr/bin/env bash
# The test command: installs what is missing, then builds with warnings as errors and runs the
# tests of each build: the normal one, one with AddressSanitizer, LeakSanitizer and UBSan, the
# fuzz targets, and the Windows DLLs, 64-bit and 32-bit, under Wine.
# QBZETEXT_WIN32=1 always builds the 32-bit Windows DLLs, =0 never; by default they are built
# unless this machine has fewer than four cores and no Qt for 32-bit Windows is cached yet.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --test
jobs=$(nproc)

build_and_test() {
    local dir=$1
    shift
    echo "== $dir"
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQBZETEXT_WERROR=ON "$@" >/dev/null
    cmake --build "$dir" -j"$jobs"
    ctest --test-dir "$dir" --output-on-failure -j"$jobs"
    # A skipped test says why (Wine's missing 32-bit half, no root for a mount): once each.
    sed -n "s/^SKIP: /== $dir skipped: /p" "$dir/Testing/Temporary/LastTest.log" | sort -u
}

build_and_test build
build_and_test build-asan -DQBZETEXT_SANITIZE=ON
# A short run of each fuzz target on its seed corpus.
CC=clang CXX=clang++ build_and_test build-fuzz -DQBZETEXT_FUZZ=ON
# The Windows DLLs with their Qt dialog, cross-built against a Qt for Windows that is made from
# Debian's source of the host's Qt (cached outside the tree, so only the first run builds it),
# and run under Wine in Xvfb.
qt_windows=$(scripts/qt-for-windows.sh)
build_and_test build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_PREFIX_PATH="$qt_windows"
# The same for 32-bit Windows. Its Qt is a second build as long as the first, which on two cores
# would take a cold run past CI's time limit: there the cache must hold it, or QBZETEXT_WIN32=1.
win32=${QBZETEXT_WIN32:-auto}
if [ "$win32" = auto ]; then
    win32=0
    if [ "$jobs" -ge 4 ] || scripts/qt-for-windows.sh --arch i686 --if-cached >/dev/null 2>&1; then
        win32=1
    fi
fi
if [ "$win32" = 1 ]; then
    qt_windows32=$(scripts/qt-for-windows.sh --arch i686)
    build_and_test build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake \
        -DCMAKE_PREFIX_PATH="$qt_windows32"
else
    echo "== build-win32 SKIPPED: no Qt for 32-bit Windows is cached, and building it on $jobs" \
        "cores would take this run past CI's time limit (QBZETEXT_WIN32=1 builds it)"
fi
