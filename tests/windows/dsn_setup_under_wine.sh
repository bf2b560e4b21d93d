#!/usr/bin/env bash
# dsn-setup.exe under Wine, in the installation's one folder (cmake --install of the build, as
# the MSI holds it), in a fresh Xvfb and a throwaway WINEPREFIX: --help, --version and
# --config-name; the real dialog answered with xdotool (OK gives the ten pairs, Cancel gives 1
# and nothing); --write into the registry's HKCU ODBC.INI, read back with reg query and by a
# second run through the extension; the scripted --accept and --cancel --screenshot; and command
# lines it refuses, among them the options Windows has no use for. First, before Xvfb, where no
# window can be made: exit 2 at once, nothing written.
# Exits 77 (skipped) where Wine is not installed.
# Usage: dsn_setup_under_wine.sh BUILD_DIR QT_PREFIX
#   BUILD_DIR  a build of this tree made with cmake/mingw-w64-x86_64.cmake
#   QT_PREFIX  the Qt for Windows it was built with (scripts/qt-for-windows.sh prints it)
set -euo pipefail
WINE_TEST_WHAT="dsn-setup.exe is not run"
source "$(dirname "$0")/wine_session.sh"

# The installation's folder, as the MSI lays it out.
cmake --install "$build_dir" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; echo "FAIL: cmake --install failed"; exit 1; }
app=$work/prefix/bin
[ -f "$app/dsn-setup.exe" ] || { echo "FAIL: the installation has no dsn-setup.exe"; exit 1; }

init_wine_prefix
# A value of the data source that dsn-setup does not set, which a write must leave.
cat >"$work/kept.reg" <<'EOF'
REGEDIT4

[HKEY_CURRENT_USER\Software\ODBC\ODBC.INI\sales]
"Description"="kept as it was"
EOF
import_registry "$work/kept.reg"

# A run that shows no dialog: its status, output and errors, line ends as on Linux.
run() {
    status=0
    (cd "$app" && timeout 60 "$wine" ./dsn-setup.exe "$@") >"$work/out" 2>"$work/err" || status=$?
    tr -d '\r' <"$work/out" >"$work/out.txt"
    tr -d '\r' <"$work/err" >"$work/err.txt"
}

registry_values() { # KEY: NAME=VALUE lines, sorted; nothing when the key is absent
    timeout 30 "$wine" reg query "$1" 2>/dev/null | tr -d '\r' |
        sed -nE 's/^ +([^ ]+) +REG_SZ +(.*)$/\1=\2/p; s/^ +([^ ]+) +REG_SZ *$/\1=/p' | sort
}

# No display yet, so no window can be made: exit 2 at once, saying why, nothing written.
echo "# no display: exit 2 at once"
run --dsn=sales 'schema_path=C:\zet\schema' --write
[ "$status" = 2 ] || fail "without a display dsn-setup exited $status: $(cat "$work/err.txt")"
grep -q "platform 'windows', which cannot run here" "$work/err.txt" ||
    fail "without a display dsn-setup did not say why: $(cat "$work/err.txt")"
[ ! -s "$work/out.txt" ] || fail "without a display dsn-setup printed: $(cat "$work/out.txt")"
[ "$(registry_values 'HKEY_CURRENT_USER\Software\ODBC\ODBC.INI\sales')" = \
    'Description=kept as it was' ] || fail "without a display dsn-setup wrote the data source"

show_wine_on_x
# Starts dsn-setup, answers its dialog with press_ok or press_cancel, and waits for its end.
answer() {
    local press=$1
    shift
    start_in "$app" ./dsn-setup.exe "$@"
    answer_dialog "$*" "$press" || true
    output >"$work/out.txt"
}

sales_key='HKEY_CURRENT_USER\Software\ODBC\ODBC.INI\sales'

echo "# --help, --version, --config-name"
run --help
[ "$status" = 0 ] || fail "--help exited $status: $(cat "$work/err.txt")"
grep -q '^usage: dsn-setup ' "$work/out.txt" || fail "--help gave no usage: $(cat "$work/out.txt")"
grep -qF 'HKEY_CURRENT_USER\Software\ODBC\ODBC.INI' "$work/out.txt" ||
    fail "--help does not say where --write writes: $(cat "$work/out.txt")"
! grep -q -- '--offscreen' "$work/out.txt" || fail "--help offers --offscreen"
! awk 'length > 79' "$work/out.txt" | grep -q . || fail "--help is wider than 79 columns"
run --version
[ "$status:$(cat "$work/out.txt")" = "0:dsn-setup $(sed -nE '1s/^qbzetext \(([0-9.]+).*/\1/p' \
    "$source_dir/debian/changelog")" ] || fail "--version: $status $(cat "$work/out.txt")"
run --config-name
[ "$status:$(cat "$work/out.txt")" = '0:Software\Quillbay ZET\Configuration' ] ||
    fail "--config-name: $status $(cat "$work/out.txt") $(cat "$work/err.txt")"

echo "# command lines it refuses: 2, a message, no dialog"
while IFS='|' read -r message arguments; do
    eval "set -- $arguments"
    run "$@"
    [ "$status" = 2 ] || fail "$arguments exited $status"
    grep -qF "dsn-setup: $message" "$work/err.txt" ||
        fail "$arguments: no \"$message\" in: $(head -c 1000 "$work/err.txt")"
    [ ! -s "$work/out.txt" ] || fail "$arguments printed: $(cat "$work/out.txt")"
done <<'EOF'
--offscreen is not available on Windows|--offscreen --accept
--offscreen is not available on Windows|--dsn=sales --write --offscreen
unknown option: --bogus|--bogus
--write needs --dsn NAME|--write
not a KEY=VALUE argument: schema_path|--dsn=sales schema_path
cannot load the setup extension|--library='C:\nowhere\qbzetext.dll' --config-name
EOF
run '--dsn=bad[name' --accept
[ "$status" = 2 ] || fail "a name SQLValidDSN refuses exited $status: $(cat "$work/err.txt")"
[ -z "$(registry_values 'HKCU\Software\ODBC\ODBC.INI\bad[name')" ] || fail "bad[name was written"

echo "# a name or value the ANSI code page lacks a character of: 2, nothing written"
# Wine hands the program the UTF-8 command line as UTF-16; the ANSI code page is 1252.
while IFS='|' read -r dsn value; do
    status=0
    (cd "$app" && LC_ALL=C.UTF-8 timeout 60 "$wine" ./dsn-setup.exe "--dsn=$dsn" "$value" \
        --write --accept) >"$work/out" 2>"$work/err" || status=$?
    tr -d '\r' <"$work/err" >"$work/err.txt"
    [ "$status" = 2 ] || fail "--dsn=$dsn $value --write exited $status: $(cat "$work/err.txt")"
    grep -qF 'which the ANSI code page' "$work/err.txt" ||
        fail "--dsn=$dsn $value: no word of the ANSI code page in: $(cat "$work/err.txt")"
    [ ! -s "$work/out" ] || fail "--dsn=$dsn $value printed: $(tr -d '\r' <"$work/out")"
    ! timeout 30 "$wine" reg query 'HKCU\Software\ODBC\ODBC.INI' 2>/dev/null | grep -qi unicode ||
        fail "--dsn=$dsn $value wrote a data source"
done <<'EOF'
unicode|schema_path=C:\Łódź\数据
unicode|sort_path=C:\Temp\Ωmega
unicodeΩ|schema_path=C:\zet
EOF

echo "# OK in the dialog, with --write: the ten pairs, and the same in the registry"
answer press_ok --dsn=sales "${sample_attributes[@]}" --write
[ "$status" = 0 ] || fail "OK with --write exited $status: $(head -c 2000 "$work/err")"
[ "$(cat "$work/out.txt")" = "$sample_pairs" ] || fail "OK gave other pairs: $(cat "$work/out.txt")"
expected_values=$( (echo 'Description=kept as it was'
    sed -E 's/^(SCHEMA_PATH|DATA_PATH|SORT_PATH|RS_PATH|BLOB_PATH|SORT_MEM_SIZE|RS_MEM_SIZE)=/\L\1=/' \
        <<<"$sample_pairs") | sort)
[ "$(registry_values "$sales_key")" = "$expected_values" ] ||
    fail "the registry holds: $(registry_values "$sales_key")"

echo "# OK on what --write stored: the extension reads it back through odbccp32.dll"
answer press_ok --dsn=sales
[ "$status" = 0 ] || fail "OK on the stored data source exited $status: $(head -c 2000 "$work/err")"
[ "$(cat "$work/out.txt")" = "$sample_pairs" ] ||
    fail "the stored data source gave: $(cat "$work/out.txt")"

echo "# Cancel with --write: 1, nothing printed, nothing written"
answer press_cancel --dsn=cancelled 'schema_path=C:\x' --write
[ "$status" = 1 ] || fail "Cancel exited $status: $(head -c 2000 "$work/err")"
[ ! -s "$work/out.txt" ] || fail "Cancel printed: $(cat "$work/out.txt")"
[ -z "$(registry_values 'HKCU\Software\ODBC\ODBC.INI\cancelled')" ] ||
    fail "Cancel wrote: $(registry_values 'HKCU\Software\ODBC\ODBC.INI\cancelled')"

echo "# --write on stored values the ANSI code page lacks: an untouched OK keeps them whole"
# Stored with the registry's wide functions, as a Unicode program stores them: a .reg file in
# UTF-16; read back in UTF-8 from regedit's export, which is UTF-16 too.
lodz='C:\Łódź\数据'
omega='C:\Temp\Ωmega'
{
    printf '\xff\xfe'
    iconv -f UTF-8 -t UTF-16LE <<'EOF'
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\ODBC\ODBC.INI\wide]
"schema_path"="C:\\zet\\schema"
"data_path"="C:\\Łódź\\数据"
"sort_path"="C:\\Temp\\Ωmega"
EOF
} >"$work/wide.reg"
import_registry "$work/wide.reg"
wide_values() { # DSN: NAME=VALUE lines in UTF-8, sorted
    timeout 60 "$wine" regedit /E "$work/export.reg" "HKEY_CURRENT_USER\\Software\\ODBC\\ODBC.INI\\$1" \
        >/dev/null 2>&1 || return 0
    iconv -f UTF-16 -t UTF-8 "$work/export.reg" | tr -d '\r' |
        sed -nE 's/^"([^"]+)"="(.*)"$/\1=\2/p' | sed 's/\\\\/\\/g' | sort
}
run --dsn=wide --accept --write
[ "$status" = 0 ] || fail "--write on wide values exited $status: $(head -c 2000 "$work/err.txt")"
got=$(wide_values wide)
for expected in "data_path=$lodz" "sort_path=$omega" 'schema_path=C:\zet\schema' \
    "SQITARGET1=SCHEMA_PATH=C:\\zet\\schema;DATA_PATH=$lodz;"; do
    grep -qxF -- "$expected" <<<"$got" || fail "--write on wide values: no $expected in: $got"
done

echo "# --accept and --cancel --screenshot, under dsn-setup's own application object"
run --dsn=sales --accept
[ "$status" = 0 ] || fail "--accept exited $status: $(head -c 2000 "$work/err.txt")"
[ "$(cat "$work/out.txt")" = "$sample_pairs" ] || fail "--accept gave: $(cat "$work/out.txt")"
run --cancel "--screenshot=$(windows_path "$work/shot.png")"
[ "$status" = 1 ] || fail "--cancel --screenshot exited $status: $(head -c 2000 "$work/err.txt")"
for picture in shot.png shot-2.png; do
    [ "$(head -c 4 "$work/$picture" 2>/dev/null | tail -c 3)" = PNG ] || fail "no picture $picture"
done

[ "$failures" = 0 ] || { echo "FAIL: $failures checks of dsn-setup.exe under Wine failed"; exit 1; }
echo "dsn-setup.exe under Wine passed"
