#!/usr/bin/env bash
# The test command: installs what is missing, then builds with warnings as errors and runs the
# tests of each build: the normal one, one with AddressSanitizer, LeakSanitizer and UBSan, the
# fuzz targets, and the Windows DLLs under Wine.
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
