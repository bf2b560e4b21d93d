#!/usr/bin/env bash
# The benchmark: installs what is missing, builds optimised in build-bench/ (or the build folder
# given) and runs bench on two processors (taskset -c 0,1, as CI measures), which prints each
# figure beside the kept one (docs/benchmark.json, the figures the docs quote) and writes this
# run's to BUILD/benchmark.json. Only --keep, given on purpose, makes this run's figures the kept
# ones. Further arguments go to bench (--quick: fewer rounds; --reset-runs N: first calls on the
# X server that resets, counted for failures, 200 unless given).
# Usage: bench.sh [--build DIR] [--keep] [--quick] [--reset-runs N]
set -euo pipefail
cd "$(dirname "$0")/.."

keep=false
build=build-bench
arguments=()
while [ $# -gt 0 ]; do
    case "$1" in
    --keep) keep=true ;;
    --build) build=$2; shift ;;
    *) arguments+=("$1") ;;
    esac
    shift
done

scripts/install-deps.sh --bench
# Where they could not be installed, bench prints their rows as skipped.
for tool in Xvfb strace; do
    command -v "$tool" >/dev/null || echo "bench.sh: $tool is missing; its rows are skipped" >&2
done
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target bench
# Two processors, where the machine has them: the figures are kept from such runs.
pin=()
[ "$(nproc)" -ge 2 ] && pin=(taskset -c 0,1)
"${pin[@]+"${pin[@]}"}" "$build/bin/bench" --json "$build/benchmark.json" \
    --baseline docs/benchmark.json ${arguments[@]+"${arguments[@]}"}
if $keep; then
    cp "$build/benchmark.json" docs/benchmark.json
    echo "kept: docs/benchmark.json"
fi
