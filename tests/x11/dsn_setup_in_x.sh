#!/usr/bin/env bash
# dsn-setup end to end in a real X server, as a person uses it: the xcb platform, real key and
# pointer events from xdotool. Coordinates are the dialog's own (it has a fixed geometry).
# Usage: dsn_setup_in_x.sh PATH/TO/dsn-setup
set -euo pipefail
dsn_setup=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x_session.sh"

begin_x_test

start_x_server

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

start() {
    "$dsn_setup" "$@" >"$work/out" 2>"$work/err" &
    app_pid=$!
}

echo "# typing a schema path, then OK"
start --dsn e2e-typing
if window=$(find_window); then
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ "$WIDTH" = 580 ] && [ "$HEIGHT" = 310 ] || fail "the dialog measures ${WIDTH}x$HEIGHT"
    click "$window" "${schema_field[@]}"
    xdotool type --delay 10 '/srv/e2e/schema'
    click "$window" "${ok_button[@]}"
    finish
    [ "$status" = 0 ] || fail "OK exited $status: $(cat "$work/err")"
    grep -qx 'SCHEMA_PATH=/srv/e2e/schema' "$work/out" || fail "no typed schema path in: $(cat "$work/out")"
    grep -qx 'SQITARGET1=SCHEMA_PATH=/srv/e2e/schema;DATA_PATH=;' "$work/out" || fail "target string"
    [ "$(wc -l <"$work/out")" = 10 ] || fail "OK printed $(wc -l <"$work/out") lines"
else
    fail "the dialog never showed: $(head -c 2000 "$work/err")"
fi

echo "# a schema path typed with a blank at its end, then OK with --write"
start --dsn e2e-blank --write
if window=$(find_window); then
    click "$window" "${schema_field[@]}"
    xdotool type --delay 10 '/srv/blank '
    click "$window" "${ok_button[@]}"
    finish
    [ "$status" = 3 ] || fail "a blank-ended value exited $status: $(cat "$work/err")"
    grep -q '^dsn-setup: cannot store SCHEMA_PATH in odbc.ini: its value begins or ends with a blank' "$work/err" ||
        fail "no reason for the refused value: $(cat "$work/err")"
    ! grep -qs 'e2e-blank' "$ODBCINI" || fail "the refused value was written: $(cat "$ODBCINI")"
    grep -qx 'SCHEMA_PATH=/srv/blank ' "$work/out" || fail "the pairs were not printed: $(cat "$work/out")"
else
    fail "the dialog never showed: $(head -c 2000 "$work/err")"
fi

echo "# Escape"
start --dsn e2e-escape
if window=$(find_window); then
    # Key events go where the pointer is: into the dialog first.
    click "$window" 100 287
    xdotool key Escape
    finish
    [ "$status" = 1 ] || fail "Escape exited $status"
    [ ! -s "$work/out" ] || fail "Escape printed: $(cat "$work/out")"
    grep -q cancelled "$work/err" || fail "Escape did not say cancelled"
else
    fail "the dialog never showed: $(head -c 2000 "$work/err")"
fi

echo "# the Configuration tab's sort RAM buffer, two steps up"
start --dsn e2e-config
if window=$(find_window); then
    click "$window" "${configuration_tab[@]}"
    click "$window" "${sort_spin[@]}"
    xdotool key Up Up
    click "$window" "${ok_button[@]}"
    finish
    [ "$status" = 0 ] || fail "OK exited $status: $(cat "$work/err")"
    grep -qx 'SORT_MEM_SIZE=12' "$work/out" || fail "no stepped sort buffer in: $(cat "$work/out")"
else
    fail "the dialog never showed: $(head -c 2000 "$work/err")"
fi

echo "# --write in a Turkish locale, where I is not the capital of i by the C library's rules"
if localedef -i tr_TR -f UTF-8 "$work/tr_TR.UTF-8" 2>/dev/null; then
    printf '[turk]\nSORT_MEM_SIZE = 1000\nRS_MEM_SIZE = 600\n' >"$work/turk.ini"
    status=0
    LOCPATH=$work LC_ALL=tr_TR.UTF-8 ODBCINI=$work/turk.ini \
        "$dsn_setup" --offscreen --accept --write --dsn turk >"$work/out" 2>"$work/err" || status=$?
    [ "$status" = 0 ] || fail "--write in Turkish exited $status: $(cat "$work/err")"
    grep -qx 'SORT_MEM_SIZE=1000' "$work/out" && grep -qix 'sort_mem_size *= *1000' "$work/turk.ini" &&
        grep -qix 'rs_mem_size *= *600' "$work/turk.ini" ||
        fail "in Turkish: $(cat "$work/out") / $(cat "$work/turk.ini")"
else
    fail "localedef cannot build tr_TR.UTF-8 (package locales)"
fi

echo "$((5 - failures)) passed, $failures failed"
[ "$failures" = 0 ]
