#!/usr/bin/env bash
# Builds the consumer project against an installation, through its CMake package and through
# pkg-config, and runs it: it must load the extension by its SONAME and print the registry path.
# Usage: consume.sh PREFIX WORK_DIR (the caller sets LD_LIBRARY_PATH where the loader needs it)
set -euo pipefail
prefix=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
expected='Software\Quillbay ZET\Configuration'

pc_dir=$(dirname "$(find "$prefix" -name qbzetext.pc | head -n1)")
for finder in cmake pkg-config; do
    echo "# consumer through $finder"
    PKG_CONFIG_PATH="$pc_dir" cmake -S "$here/consumer" -B "$work/consumer-$finder" \
        -DCMAKE_PREFIX_PATH="$prefix" -DCONSUMER_FINDS_WITH="$finder" >/dev/null
    cmake --build "$work/consumer-$finder" >/dev/null
    got=$("$work/consumer-$finder/consumer")
    [ "$got" = "$expected" ] || { echo "FAIL: consumer through $finder printed '$got'"; exit 1; }
    # The module by its SONAME: a full version's file name would break on the next release.
    module=$(grep -aoE 'libqbzetext\.so[.0-9]*' "$work/consumer-$finder/consumer" | sort -u)
    [ "$module" = libqbzetext.so.1 ] ||
        { echo "FAIL: consumer through $finder loads '$module'"; exit 1; }
done
