#!/usr/bin/env bash
# The benchmark: installs what is missing, builds optimised, runs bench and writes its figures
# to docs/benchmark.json (the README quotes them).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench -j"$(nproc)" --target bench
build-bench/bin/bench --json docs/benchmark.json "$@"
