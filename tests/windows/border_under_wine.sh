#!/usr/bin/env bash
# The 8-bit border of the Windows extension under Wine, in the ANSI code page that the locale
# given to Wine sets (en_US: 1252, ja_JP: 932). Under 1252: a stored value with the bytes 0x80
# to 0x9F (0x81, 0x8D, 0x8F, 0x90 and 0x9D undefined in cp1252) and Latin-1 bytes, read from
# Wine's registry through odbccp32.dll and not edited, goes back byte for byte on OK; a € typed
# into a path field goes back as the code page's 0x80, and characters that cp1252 lacks (ā, 中)
# do not enter the field at all, neither as a look-alike nor as a ?. Under 932 中 goes back as
# its two bytes and € does not enter. Characters go in through border_type.cpp.
# Exits 77 (skipped) where Wine is not installed.
# Usage: border_under_wine.sh BUILD_DIR QT_PREFIX
set -euo pipefail
WINE_TEST_WHAT="the border text is not checked"
source "$(dirname "$0")/wine_session.sh"
command -v python3 >/dev/null || { echo "SKIP: python3 is not installed"; exit 77; }

app=$work/app
copy_extension_folder "$app"
build_dialog_host "$app"
"$compiler" -std=c++17 -Wall -Wextra -Werror "$here/border_type.cpp" -static -o "$app/border_type.exe"

init_wine_prefix
# The registry holds UTF-16: each stored byte is written as the character cp1252 reads it as, an
# undefined one as the control character of its own value (as Windows and Wine map it).
python3 - "$work/stored.reg" <<'PYTHON'
import sys

def cp1252(data):
    return "".join(bytes([b]).decode("cp1252", errors="ignore") or chr(b) for b in data)

schema = "E:\\\\" + cp1252(range(0x80, 0xA0))
data = "D:\\\\" + cp1252(range(0xA0, 0x100))
reg = ("Windows Registry Editor Version 5.00\r\n\r\n"
       "[HKEY_CURRENT_USER\\Software\\ODBC\\ODBC.INI\\stored]\r\n"
       f'"schema_path"="{schema}"\r\n"data_path"="{data}"\r\n')
open(sys.argv[1], "wb").write("\ufeff".encode("utf-16-le") + reg.encode("utf-16-le"))
PYTHON
import_registry "$work/stored.reg"
show_wine_on_x

# The locale Wine is given sets the ANSI code page: en_US 1252, ja_JP 932 (two bytes a kanji).
locale=en_US.UTF-8
start() { start_in "$app" "LC_ALL=$locale" ./dialog_host.exe "$@"; }
# One pair's value of the output, as hex bytes.
value_hex() { output | sed -n "s/^$1=//p" | tr -d '\n' | od -An -v -tx1 | tr -d ' \n'; }
hex() { printf '%s' "$1" | od -An -v -tx1 | tr -d ' \n'; }
range_hex() {
    local byte
    for byte in $(seq "$1" "$2"); do printf '%02x' "$byte"; done
}

echo "# a stored value not edited goes back as the same bytes"
start DSN=stored
if answer_dialog "a stored value" press_ok; then
    [ "$status" = 0 ] || fail "OK exited $status: $(head -c 2000 "$work/err")"
    [ "$(value_hex SCHEMA_PATH)" = "$(hex 'E:\')$(range_hex 0x80 0x9f)" ] ||
        fail "the bytes 0x80 to 0x9F came back as $(value_hex SCHEMA_PATH)"
    [ "$(value_hex DATA_PATH)" = "$(hex 'D:\')$(range_hex 0xa0 0xff)" ] ||
        fail "the Latin-1 bytes came back as $(value_hex DATA_PATH)"
fi

# Types €, ā, 中 and x at the end of the schema field, then presses OK.
type_and_press_ok() {
    click_at 277 86
    xdotool key --window "$window" End
    # As an input method types them (xdotool's borrowed keys reach Wine only now and then).
    (cd "$app" && "$wine" ./border_type.exe 20ac 101 4e2d 78) >"$work/type.log" 2>&1 ||
        fail "border_type.exe failed: $(cat "$work/type.log")"
    press_ok
}
# Types under a locale; the schema path must come back as C:\zet and the hex bytes given.
check_typed() {
    locale=$1
    start DSN=typed 'schema_path=C:\zet'
    if answer_dialog "typing under $locale" type_and_press_ok; then
        [ "$status" = 0 ] || fail "OK exited $status: $(head -c 2000 "$work/err")"
        [ "$(value_hex SCHEMA_PATH)" = "$(hex 'C:\zet')$2" ] ||
            fail "typing under $locale gave $(value_hex SCHEMA_PATH)"
    fi
}

echo "# typed under code page 1252: € as its byte, ā and 中 not at all"
check_typed en_US.UTF-8 "80$(hex x)"
echo "# typed under code page 932: 中 as its two bytes, € and ā not at all"
check_typed ja_JP.UTF-8 "9286$(hex x)"

[ "$failures" = 0 ] || { echo "FAIL: $failures checks of the border under Wine failed"; exit 1; }
echo "the border under Wine passed"
