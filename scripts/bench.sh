#!/usr/bin/env bash
# The benchmark: installs what is missing, builds optimised in build-bench/ and runs bench, which
# prints each figure beside the kept one (docs/benchmark.json, the figures the docs quote) and
# writes this run's to build-bench/benchmark.json. Only --keep, given on purpose, makes this
# run's figures the kept ones. Further arguments go to bench (--quick: fewer rounds).
# Usage: bench.sh [--keep] [--quick]
set -euo pipefail
cd "$(dirname "$0")/.."

keep=false
arguments=()
for argument in "$@"; do
    case "$argument" in
    --keep) keep=true ;;
    *) arguments+=("$argument") ;;
    esac
done

scripts/install-deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench -j"$(nproc)" --target bench
build-bench/bin/bench --json build-bench/benchmark.json --baseline docs/benchmark.json \
    ${arguments[@]+"${arguments[@]}"}
if $keep; then
    cp build-bench/benchmark.json docs/benchmark.json
    echo "kept: docs/benchmark.json"
fi
