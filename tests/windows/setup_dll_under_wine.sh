#!/usr/bin/env bash
# The driver's setup DLL under Wine: qbzetsetup.dll registered as the Setup= of "Quillbay ZET" in
# Wine's ODBCINST.INI, called by Wine's odbccp32.dll through SQLConfigDataSource from a Windows
# program (config_data_source_win.c) in a folder of its own, as under a real installer, with the
# extension, qbsupp.dll, Qt and mingw's runtime beside the DLL, which is registered by its full
# path, in a fresh Xvfb server and a throwaway WINEPREFIX. A setup DLL whose other half is missing
# fails the call with the installer's "request failed" and says where it looked. With a window:
# add (OK, Cancel, a typed path, a Latin-1 path, a folder picked with Browse), configure (stored
# values the ANSI code page lacks, untouched and edited) and remove, with the real dialog answered
# through xdotool; without one: the whole data source the dialog would store, and a name refused;
# the same through SQLConfigDataSourceW with names and values outside the ANSI code page. What
# the installer holds is read back through its own SQLGetPrivateProfileString(W) and with wine
# reg query.
# Exits 77 (skipped) where Wine is not installed.
# Usage: setup_dll_under_wine.sh BUILD_DIR QT_PREFIX [SCREENSHOT.png]
#   BUILD_DIR  a Windows build of this tree (cmake/mingw-w64-x86_64.cmake or -i686.cmake)
#   QT_PREFIX  the Qt for Windows it was built with (scripts/qt-for-windows.sh prints it)
#   SCREENSHOT the dialog showing stored values the ANSI code page lacks, taken with ImageMagick
set -euo pipefail
screenshot=${3:-}
[ -z "$screenshot" ] || screenshot=$(cd "$(dirname "$screenshot")" && pwd)/${screenshot##*/}
WINE_TEST_WHAT="the setup DLL is not run"
source "$(dirname "$0")/wine_session.sh"

# The DLLs in one folder, the program in another: Windows resolves the imports of a DLL loaded by
# full path in the program's folder, System32 and PATH, not in the DLL's own folder.
app=$work/app
driver=$work/driver
mkdir -p "$app"
copy_extension_folder "$driver"
# The setup's other half, where the build splits it off, comes along.
for dll in "$build_dir/bin/qbzetsetup"*.dll; do
    [ -f "$dll" ] || { echo "FAIL: $dll is missing"; exit 1; }
    cp "$dll" "$driver/"
done
# The setup DLL alone, without its other half or anything else.
lonely=$work/lonely
mkdir -p "$lonely"
cp "$build_dir/bin/qbzetsetup.dll" "$lonely/"
# Everything but the extension's dialog half.
dialogless=$work/dialogless
cp -r "$driver" "$dialogless"
rm "$dialogless/qbzetext_dialog.dll"
"$c_compiler" -std=c11 -Wall -Wextra -Werror "$here/config_data_source_win.c" \
    -lodbccp32 -o "$app/config_data_source.exe"

init_wine_prefix
run() { (cd "$app" && "$wine" ./config_data_source.exe "$@" 2>>"$work/err" | tr -d '\r'); }
# Some releases of Wine's odbccp32.dll load the driver's Driver= DLL for ConfigDSN, where Windows
# loads Setup=: both name the setup DLL here.
setup_dll=$(windows_path "$driver/qbzetsetup.dll")
run register "$setup_dll" "$setup_dll" ||
    { echo "FAIL: the driver could not be registered"; exit 1; }
# Text as the wide commands take it: each byte of its UTF-8 outside ASCII as %XX.
escaped() { LC_ALL=C perl -pe 's/([\x80-\xff])/sprintf("%%%02X", ord $1)/ge' <<<"$1"; }
# Paths that the ANSI code page (1252 here) lacks characters of: Polish, Chinese, Greek.
lodz='C:\Łódź\数据'
omega='C:\Temp\Ωmega'
# A data source stored with the registry's wide functions, as a Unicode program stores one: a
# .reg file in UTF-16.
reg_text() { local text=${1//\\/\\\\}; printf '%s' "${text//\"/\\\"}"; }
{
    printf '\xff\xfe'
    iconv -f UTF-8 -t UTF-16LE <<EOF
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\\Software\\ODBC\\ODBC.INI\\unicode]
"Driver"="$(reg_text "$setup_dll")"
"schema_path"="C:\\\\zet\\\\schema"
"data_path"="$(reg_text "$lodz")"
"sort_path"="$(reg_text "$omega")"
"SQITARGET1"="$(reg_text "SCHEMA_PATH=C:\\zet\\schema;DATA_PATH=$lodz;")"

[HKEY_CURRENT_USER\\Software\\ODBC\\ODBC.INI\\ODBC Data Sources]
"unicode"="Quillbay ZET"
EOF
} >"$work/unicode.reg"
import_registry "$work/unicode.reg"
show_wine_on_x

# Each entry as odbccp32.dll reads it in the mode given (user or system), in one run, through
# the host's command read (the narrow functions) or read-wide (the wide ones: names and values in
# UTF-8, names passed escaped).
expect_read_entries() { # read|read-wide WHAT MODE DSN KEY=EXPECTED...
    local command=$1 what=$2 mode=$3 dsn=$4 name keys=() expected=() got i
    shift 4
    for pair in "$@"; do
        name=${pair%%=*}
        [ "$command" = read ] || name=$(escaped "$name")
        keys+=("$name")
        expected+=("${pair#*=}")
    done
    name=$dsn
    [ "$command" = read ] || name=$(escaped "$dsn")
    mapfile -t got < <(run "$command" "$mode" "$name" "${keys[@]}")
    for i in "${!keys[@]}"; do
        [ "${got[$i]:-}" = "${expected[$i]}" ] ||
            fail "$what: ${keys[$i]} of [$dsn] reads '${got[$i]:-}', not '${expected[$i]}'"
    done
}
expect_entries() { expect_read_entries read "$@"; }
expect_wide_entries() { expect_read_entries read-wide "$@"; }

echo "# odbccp32.dll's SQLPostInstallerError"
posted=$(run post 9)
case $posted in
"error=9 posted") post_works=yes ;;
*) post_works=no; echo "# Wine's SQLPostInstallerError posts nothing ('$posted'):" \
    "a refusal shows as odbccp32's own 11 only" ;;
esac

# A refusal's first error: the setup's code where the installer keeps posted errors, else
# odbccp32's own "request failed" after the FALSE.
expect_refusal() { # OUTPUT CODE WHAT
    local first
    first=$(sed -n 2p <<<"$1")
    [ "$(head -n1 <<<"$1")" = result=0 ] || { fail "$3 was not refused: $1"; return; }
    if [ "$post_works" = yes ]; then
        [ "${first%% *}" = "error=$2" ] || fail "$3: the first error is '$first', not $2"
    else
        [ "${first%% *}" = error=11 ] || fail "$3: the first error is '$first'"
    fi
}

# A new data source's first two folders, as the dialog shows them: the current directory, the
# program's folder here.
here_folder=$(windows_path "$app")

echo "# without a window: add stores what OK on the dialog would, the given entries first"
out=$(run config 1 DSN=plain 'schema_path=C:\zet\schema' sort_mem_size=64)
[ "$(head -n1 <<<"$out")" = result=1 ] || fail "add without a window: $out"
expect_entries "add without a window" user plain \
    'schema_path=C:\zet\schema' \
    "data_path=$here_folder" \
    'sort_path=c:\' 'rs_path=c:\' 'blob_path=c:\' \
    sort_mem_size=64 \
    rs_mem_size=512 \
    "SQITARGET1=SCHEMA_PATH=C:\zet\schema;DATA_PATH=$here_folder;" \
    SQIDRIVER1=zetodbc_sqi.dll \
    SQICOUNT=1 \
    "Driver=$setup_dll"
expect_entries "add without a window" user 'ODBC Data Sources' 'plain=Quillbay ZET'

echo "# without a window: configure sets the given entries, the others stay, the target follows"
out=$(run config 2 DSN=plain 'data_path=D:\zet\data')
[ "$(head -n1 <<<"$out")" = result=1 ] || fail "configure without a window: $out"
expect_entries "configure without a window" user plain \
    'data_path=D:\zet\data' \
    'schema_path=C:\zet\schema' \
    sort_mem_size=64 \
    'SQITARGET1=SCHEMA_PATH=C:\zet\schema;DATA_PATH=D:\zet\data;'
out=$(run config 2 DSN=plain 'schema_path=C:\zet')
[ "$(head -n1 <<<"$out")" = result=1 ] || fail "configure of schema_path without a window: $out"
expect_entries "configure of schema_path without a window" user plain \
    'schema_path=C:\zet' \
    'SQITARGET1=SCHEMA_PATH=C:\zet;DATA_PATH=D:\zet\data;'

echo "# without a window: stored values the ANSI code page lacks stay whole"
out=$(run config 2 DSN=unicode rs_mem_size=1024)
[ "$(head -n1 <<<"$out")" = result=1 ] || fail "configure of unicode without a window: $out"
expect_wide_entries "configure of unicode without a window" user unicode \
    "data_path=$lodz" "sort_path=$omega" rs_mem_size=1024 \
    "SQITARGET1=SCHEMA_PATH=C:\zet\schema;DATA_PATH=$lodz;"

echo "# without a window: refusals, nothing written"
expect_refusal "$(run config 1 'DSN=bad[name' 'schema_path=C:\x')" 9 "a name the installer refuses"
expect_refusal "$(run config 1 'DSN=ODBC Data Sources')" 9 "a reserved name"
expect_refusal "$(run config 1)" 9 "add without DSN="
expect_refusal "$(run config 2 DSN=absent 'schema_path=C:\x')" 9 "configure of a data source that does not exist"
expect_refusal "$(run config 1 DSN=numbers sort_mem_size=99999)" 8 "a number out of range"
expect_entries "a number out of range" user numbers 'sort_mem_size=<absent>'
expect_entries "a name the installer refuses" user 'bad[name' 'schema_path=<absent>'

echo "# without a window: system add and remove"
out=$(run config 4 DSN=machine 'schema_path=C:\machine')
[ "$(head -n1 <<<"$out")" = result=1 ] || fail "system add: $out"
expect_entries "system add" system machine 'schema_path=C:\machine'
expect_entries "system add, read in the user's keys" user machine 'schema_path=<absent>'
"$wine" reg query 'HKLM\Software\ODBC\ODBC.INI\machine' /v schema_path 2>/dev/null | tr -d '\r' |
    grep -q 'schema_path.*REG_SZ.*C:\\machine' || fail "system add: not in HKLM"
# A 32-bit setup's system data sources are in the 32-bit view, where 32-bit ODBC looks.
[ "$windows_bits" = 64 ] || ! "$wine" reg query 'HKLM\Software\ODBC\ODBC.INI\machine' /reg:64 \
    >/dev/null 2>&1 || fail "system add by the 32-bit setup: in the 64-bit view"
out=$(run config 6 DSN=machine)
[ "$(head -n1 <<<"$out")" = result=1 ] || fail "system remove: $out"
expect_entries "system remove" system machine 'schema_path=<absent>'

echo "# ConfigDSN called directly: the system requests 4 to 6 as such, an unknown one refused"
out=$(run direct "$setup_dll" 4 DSN=direct 'schema_path=C:\direct')
[ "$out" = $'ConfigDSNW exported: yes\nresult=1' ] || fail "direct system add: $out"
expect_entries "direct system add" system direct 'schema_path=C:\direct' "Driver=$setup_dll"
expect_entries "direct system add" user direct 'schema_path=<absent>'
out=$(run direct "$setup_dll" 5 DSN=direct sort_mem_size=128)
[ "$(tail -n1 <<<"$out")" = result=1 ] || fail "direct system configure: $out"
expect_entries "direct system configure" system direct sort_mem_size=128 'schema_path=C:\direct'
out=$(run direct "$setup_dll" 7 DSN=direct)
grep -qx result=0 <<<"$out" || fail "request 7 was not refused: $out"
out=$(run direct "$setup_dll" 6 DSN=direct)
[ "$(tail -n1 <<<"$out")" = result=1 ] || fail "direct system remove: $out"
expect_entries "direct system remove" system direct 'schema_path=<absent>'
expect_entries "direct system remove" system 'ODBC Data Sources' 'direct=<absent>'

# expect_folder_refusal WHAT DSN EXPECTED_ERROR SECONDS DIRECT_ARGUMENTS...: ConfigDSN called
# directly returns FALSE within SECONDS with error 11 EXPECTED_ERROR, and adds nothing as DSN.
# Where Wine's SQLPostInstallerError keeps nothing, its trace shows what it was given (wide, so
# that a folder the ANSI code page lacks a character of is named whole).
expect_folder_refusal() {
    local what=$1 dsn=$2 expected_error=$3 seconds=$4 out
    shift 4
    out=$(cd "$app" && WINEDEBUG=-all,fixme+odbc timeout "$seconds" "$wine" \
        ./config_data_source.exe direct "$@" 2>"$work/$dsn.err" | tr -d '\r')
    grep -qx result=0 <<<"$out" || fail "$what: not refused: $out"
    if [ "$post_works" = yes ]; then
        grep -qxF "error=11 $expected_error" <<<"$out" ||
            fail "$what: not error 11 '$expected_error': $out"
    else
        tr -d '\r' <"$work/$dsn.err" |
            grep -qF "SQLPostInstallerErrorW 11 L\"${expected_error//\\/\\\\}\"" ||
            fail "$what: '$expected_error' not posted as 11: $out $(cat "$work/$dsn.err")"
    fi
    expect_entries "$what" user "$dsn" 'schema_path=<absent>'
}

echo "# the setup DLL without its other half: refused, with where it looked, and no message box"
expect_folder_refusal "without the other half" lonely \
    "cannot load qbzetsetup_dialog.dll from $(windows_path "$lonely")" 30 \
    "$(windows_path "$lonely/qbzetsetup.dll")" 1 DSN=lonely 'schema_path=C:\lonely'

echo "# without the extension's dialog half: refused at once as a broken folder, not as a Cancel"
no_extension="Quillbay ZET setup: cannot load the setup extension qbzetext.dll and its dialog"
no_extension+=" qbzetext_dialog.dll from beside the setup library"
expect_folder_refusal "without the dialog half" dialogless "$no_extension" 60 --window "$(windows_path "$dialogless/qbzetsetup.dll")" 1 DSN=dialogless \
    'schema_path=C:\dialogless'

# With a window: the program's own window is the dialog's parent.
start_config() {
    (cd "$app" && exec "$wine" ./config_data_source.exe config --window "$@") >"$work/out" \
        2>>"$work/err" &
    app_pid=$!
}
expect_window_result() { # RESULT WHAT
    finish
    [ "$status" = 0 ] || { fail "$2: the program exited $status: $(head -c 1500 "$work/err")"; return; }
    [ "$(output | head -n1)" = "result=$1" ] || fail "$2: $(output)"
    output | grep -qx 'caller disabled during the call: yes' ||
        fail "$2: the caller's window took input meanwhile: $(output)"
    output | grep -qx 'caller enabled after the call: yes' ||
        fail "$2: the caller's window stayed disabled: $(output)"
    output | grep -qx 'a window owned by the caller: yes' ||
        fail "$2: no window of ours was owned by the caller's: $(output)"
    output | grep -qx 'a window centred on the caller: yes' ||
        fail "$2: no window of ours was centred on the caller's: $(output)"
}

echo "# with a window: add, OK stores the given settings, a new data source's for the others"
start_config 1 DSN=shown 'schema_path=C:\shown\schema' sort_mem_size=64 Options=kept
if wait_for_dialog; then
    press_ok
    expect_window_result 1 "add with OK"
    expect_entries "add with OK" user shown 'schema_path=C:\shown\schema' \
        "data_path=$here_folder" \
        sort_mem_size=64 \
        rs_mem_size=512 \
        "SQITARGET1=SCHEMA_PATH=C:\shown\schema;DATA_PATH=$here_folder;" \
        SQIDRIVER1=zetodbc_sqi.dll \
        Options=kept \
        "Driver=$setup_dll"
else
    finish
    fail "add: the dialog never showed ($status): $(output) $(head -c 1500 "$work/err")"
fi

echo "# with a window: Cancel stores nothing and says so"
start_config 1 DSN=cancelled 'schema_path=C:\cancelled'
if wait_for_dialog; then
    press_cancel
    expect_window_result 0 "add with Cancel"
    [ "$post_works" = no ] || output | sed -n 2p | grep -q '^error=16 ' ||
        fail "Cancel: not error 16: $(output)"
    expect_entries "add with Cancel" user cancelled 'schema_path=<absent>'
else
    finish
    fail "Cancel: the dialog never showed ($status): $(output)"
fi

echo "# with a window: a typed path"
start_config 1 DSN=typed
if wait_for_dialog; then
    type_schema_path 'C:\typed\path'
    press_ok
    expect_window_result 1 "a typed path"
    expect_entries "a typed path" user typed 'schema_path=C:\typed\path'
else
    finish
    fail "typed: the dialog never showed ($status): $(output)"
fi

echo "# with a window: configure keeps a Latin-1 path byte for byte"
out=$(run config 2 DSN=typed 'blob_path=C:\Daten\M%FCller')
[ "$(head -n1 <<<"$out")" = result=1 ] || fail "configure with a Latin-1 path: $out"
start_config 2 DSN=typed
if wait_for_dialog; then
    press_ok
    expect_window_result 1 "configure with OK"
    expect_entries "configure with OK, a Latin-1 path" user typed \
        'blob_path=C:\Daten\M\xfcller' 'schema_path=C:\typed\path'
else
    finish
    fail "configure: the dialog never showed ($status): $(output)"
fi

echo "# with a window: the name prompt for a name the installer refuses"
start_config 1 'DSN=bad[name'
if wait_for_dialog 'New Quillbay ZET Data Source'; then
    xdotool key ctrl+a
    xdotool type --delay 20 'prompted'
    xdotool key Return
    if wait_for_dialog; then
        press_ok
        expect_window_result 1 "the prompted name"
        expect_entries "the prompted name" user prompted SQICOUNT=1
    else
        finish
        fail "prompt: no dialog after the name ($status): $(output)"
    fi
else
    finish
    fail "prompt: it never showed ($status): $(output)"
fi

# The Browse button of the schema path, and the picker it opens, titled as the dialog is.
press_schema_browse() { click_at 447 86; }
wait_for_picker() {
    local found
    for _ in $(seq 300); do
        kill -0 "$app_pid" 2>/dev/null || return 1
        found=$(xdotool search --onlyvisible --name '^Quillbay DSN Setup$' 2>/dev/null |
            grep -vx "$window" | head -n1) && [ -n "$found" ] && { picker=$found; return 0; }
        sleep 0.1
    done
    return 1
}

echo "# with a window: a folder picked with Browse is stored in Windows' own form"
# The picker opens at the current directory: the caller's, C:\windows here.
(cd "$WINEPREFIX/drive_c/windows" &&
    exec "$wine" "$app/config_data_source.exe" config --window 2 DSN=plain) >"$work/out" \
    2>>"$work/err" &
app_pid=$!
if wait_for_dialog; then
    press_schema_browse
    if wait_for_picker; then
        # Its name field is empty: Choose (at its lower right) takes the folder it shows.
        eval "$(xdotool getwindowgeometry --shell "$picker")"
        click "$picker" $((WIDTH - 51)) $((HEIGHT - 55))
        for _ in $(seq 100); do
            xdotool search --onlyvisible --name '^Quillbay DSN Setup$' 2>/dev/null |
                grep -qx "$picker" || break
            sleep 0.1
        done
        press_ok
        expect_window_result 1 "a picked folder"
        expect_entries "a picked folder" user plain 'schema_path=C:\windows' \
            'SQITARGET1=SCHEMA_PATH=C:\windows;DATA_PATH=D:\zet\data;'
    else
        finish
        fail "Browse: no picker showed ($status): $(output)"
    fi
else
    finish
    fail "Browse: the dialog never showed ($status): $(output)"
fi

echo "# with a window: stored values the ANSI code page lacks go back whole on an untouched OK"
start_config 2 DSN=unicode
if wait_for_dialog; then
    shoot_and_press_ok
    expect_window_result 1 "configure of unicode with OK"
    expect_wide_entries "configure of unicode with OK" user unicode \
        'schema_path=C:\zet\schema' "data_path=$lodz" "sort_path=$omega" rs_mem_size=1024 \
        "SQITARGET1=SCHEMA_PATH=C:\zet\schema;DATA_PATH=$lodz;"
else
    finish
    fail "configure of unicode: the dialog never showed ($status): $(output)"
fi

echo "# with a window: an edited path is stored as edited, the untouched ones whole"
start_config 2 DSN=unicode
if wait_for_dialog; then
    type_schema_path 'C:\edited'
    press_ok
    expect_window_result 1 "an edited schema path"
    expect_wide_entries "an edited schema path" user unicode \
        'schema_path=C:\edited' "data_path=$lodz" "sort_path=$omega" \
        "SQITARGET1=SCHEMA_PATH=C:\edited;DATA_PATH=$lodz;"
else
    finish
    fail "edited schema path: the dialog never showed ($status): $(output)"
fi

echo "# with a window: a value the ANSI code page lacks, edited, is stored as the field shows it"
start_config 2 DSN=unicode
if wait_for_dialog; then
    click_at 277 116
    xdotool key End
    xdotool type --delay 20 'x'
    press_ok
    expect_window_result 1 "an edited data path"
    expect_wide_entries "an edited data path" user unicode \
        'data_path=C:\?ód?\??x' "sort_path=$omega" \
        'SQITARGET1=SCHEMA_PATH=C:\edited;DATA_PATH=C:\?ód?\??x;'
else
    finish
    fail "edited data path: the dialog never showed ($status): $(output)"
fi

echo "# SQLConfigDataSourceW without a window: names and values outside the ANSI code page whole"
out=$(run configw 1 DSN=wide "schema_path=$(escaped "$lodz")" "Description=$(escaped 'Ωmega €')") || true
[ "$(head -n1 <<<"$out")" = result=1 ] || fail "wide add: $out"
expect_wide_entries "wide add" user wide "schema_path=$lodz" 'Description=Ωmega €' \
    "data_path=$here_folder" SQICOUNT=1 "SQITARGET1=SCHEMA_PATH=$lodz;DATA_PATH=$here_folder;" \
    "Driver=$setup_dll"
expect_wide_entries "wide add" user 'ODBC Data Sources' 'wide=Quillbay ZET'
out=$(run configw 2 DSN=wide "data_path=$(escaped 'D:\Müller')") || true
[ "$(head -n1 <<<"$out")" = result=1 ] || fail "wide configure: $out $(tail -c 600 "$work/err")"
expect_wide_entries "wide configure" user wide "schema_path=$lodz" 'data_path=D:\Müller' \
    "SQITARGET1=SCHEMA_PATH=$lodz;DATA_PATH=D:\\Müller;"
out=$(run configw 1 "DSN=$(escaped 'Ωmega')" 'schema_path=C:\omega') || true
[ "$(head -n1 <<<"$out")" = result=1 ] || fail "wide add of a name outside the code page: $out"
expect_wide_entries "wide add of a name outside the code page" user 'Ωmega' \
    'schema_path=C:\omega' SQICOUNT=1
expect_wide_entries "wide add of a name outside the code page" user 'ODBC Data Sources' \
    'Ωmega=Quillbay ZET'
out=$(run configw 3 "DSN=$(escaped 'Ωmega')") || true
[ "$(head -n1 <<<"$out")" = result=1 ] || fail "wide remove: $out"
expect_wide_entries "wide remove" user 'Ωmega' 'schema_path=<absent>'
expect_wide_entries "wide remove" user 'ODBC Data Sources' 'Ωmega=<absent>'

echo "# SQLConfigDataSourceW: keys the registry keeps apart stay apart; case alone is one key"
out=$(run configw 1 DSN=apart "$(escaped 'Straße')=sharp" Strasse=double \
    "$(escaped 'Ä')=composed" "A$(escaped $'\u0308')=combining" "$(escaped 'äx')=small" \
    "$(escaped 'ÄX')=capital") || true
[ "$(head -n1 <<<"$out")" = result=1 ] || fail "keys apart: $out"
expect_wide_entries "keys apart" user apart 'Straße=sharp' Strasse=double 'Ä=composed' \
    $'A\u0308=combining' 'äx=capital'

echo "# SQLConfigDataSourceW: half a character is refused, nothing written"
expect_refusal "$(run configw 1 DSN=halved 'schema_path=C:\half%uD800')" 8 "a lone surrogate"
expect_wide_entries "a lone surrogate" user halved 'schema_path=<absent>'
expect_refusal "$(run configw 2 DSN=wide 'schema_path=C:\half%uDC00')" 8 "a lone surrogate"
expect_wide_entries "a lone surrogate" user wide "schema_path=$lodz"

echo "# SQLConfigDataSourceW with a window: a name and value the dialog cannot show stay whole"
start_config_wide() {
    (cd "$app" && exec "$wine" ./config_data_source.exe configw --window "$@") >"$work/out" \
        2>>"$work/err" &
    app_pid=$!
}
start_config_wide 1 "DSN=$(escaped 'Ωshown')" "schema_path=$(escaped "$lodz")"
if wait_for_dialog; then
    press_ok
    expect_window_result 1 "wide add with OK"
    expect_wide_entries "wide add with OK" user 'Ωshown' "schema_path=$lodz" \
        "data_path=$here_folder" "SQITARGET1=SCHEMA_PATH=$lodz;DATA_PATH=$here_folder;"
    expect_wide_entries "wide add with OK" user 'ODBC Data Sources' 'Ωshown=Quillbay ZET'
else
    finish
    fail "wide add: the dialog never showed ($status): $(output)"
fi

echo "# with a window: remove, without a dialog"
out=$(run config --window 3 DSN=typed)
[ "$(head -n1 <<<"$out")" = result=1 ] || fail "remove: $out"
expect_entries "remove" user typed 'schema_path=<absent>'
expect_entries "remove" user 'ODBC Data Sources' 'typed=<absent>'
! "$wine" reg query 'HKCU\Software\ODBC\ODBC.INI\typed' >/dev/null 2>&1 ||
    fail "remove: the key is still in HKCU"

[ "$failures" = 0 ] || { echo "FAIL: $failures checks of the setup DLL under Wine failed"; exit 1; }
echo "the setup DLL under Wine passed"
