#!/usr/bin/env bash
# The test command: installs what is missing, then builds with warnings as errors and runs every
# test twice: in the normal build, and with AddressSanitizer, LeakSanitizer and UBSan.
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
