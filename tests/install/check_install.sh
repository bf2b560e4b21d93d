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
major=$(sed -n 's/^CMAKE_PROJECT_VERSION_MAJOR:STATIC=//p' "$build/CMakeCache.txt")

echo "# install_manifest.txt lists every file installed, and only those"
listed=$(sort "$build/install_manifest.txt")
installed=$(find "$prefix" ! -type d | sort)
if [ "$listed" != "$installed" ]; then
    echo "FAIL: install_manifest.txt (<) differs from the install (>):"
    diff <(echo "$listed") <(echo "$installed")
    exit 1
fi
expected='Software\Quillbay ZET\Configuration'
"$here/consume.sh" "$prefix" "$work"

echo "# installed dsn-setup finds the installed extension by itself"
got=$(env -u LD_LIBRARY_PATH "$prefix/bin/dsn-setup" --config-name)
[ "$got" = "$expected" ] || { echo "FAIL: installed dsn-setup printed '$got'"; exit 1; }
lines=$(QT_QPA_PLATFORM=offscreen "$prefix/bin/dsn-setup" --offscreen --accept --dsn installed | wc -l)
[ "$lines" = 10 ] || { echo "FAIL: installed dsn-setup printed $lines pairs"; exit 1; }
echo "# search paths of the installed programs and libraries"
"$here/check_runpaths.sh" --installed "$prefix"
echo "# the odbcinst.ini template registers the installed setup library with unixODBC"
template="$prefix/lib/qbzetsetup$major/odbcinst.ini"
[ -f "$template" ] || { echo "FAIL: no $template"; exit 1; }
grep -qx "Setup = $prefix/lib/libqbzetsetup.so.1" "$template" ||
    { echo "FAIL: the template's Setup= is not the installed library: $(cat "$template")"; exit 1; }
mkdir "$work/odbc"
sed 's|^Driver =.*|Driver = /usr/lib/nonexistent/libzetodbc.so|' "$template" >"$work/driver.ini"
: >"$work/odbc/odbcinst.ini"
ODBCSYSINI="$work/odbc" odbcinst -i -d -f "$work/driver.ini" >/dev/null
# Without a window the setup library stores the attributes: it loads from where it lies.
got=$(ODBCSYSINI="$work/odbc" ODBCINI="$work/odbc/odbc.ini" \
    "$build/bin/config_data_source_unixodbc" 1 "Quillbay ZET" DSN=installed schema_path=/srv/i)
[ "$got" = TRUE ] && grep -qx 'schema_path=/srv/i' "$work/odbc/odbc.ini" ||
    { echo "FAIL: the installed setup library: $got"; exit 1; }
echo "5 passed, 0 failed"
