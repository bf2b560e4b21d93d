#!/usr/bin/env bash
# Installs the build into a temporary prefix, builds the consumer project against it through
# find_package and through pkg-config, runs it, and runs the installed dsn-setup from there.
# Usage: check_install.sh BUILD_DIR
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"

cmake --install "$build" --prefix "$prefix" >/dev/null
expected='Software\Quillbay ZET\Configuration'
"$here/consume.sh" "$prefix" "$work"

echo "# installed dsn-setup finds the installed extension by itself"
got=$(env -u LD_LIBRARY_PATH "$prefix/bin/dsn-setup" --config-name)
[ "$got" = "$expected" ] || { echo "FAIL: installed dsn-setup printed '$got'"; exit 1; }
lines=$(QT_QPA_PLATFORM=offscreen "$prefix/bin/dsn-setup" --offscreen --accept --dsn installed | wc -l)
[ "$lines" = 10 ] || { echo "FAIL: installed dsn-setup printed $lines pairs"; exit 1; }
echo "# search paths of the installed programs and libraries"
"$here/check_runpaths.sh" --installed "$prefix"
echo "4 passed, 0 failed"
