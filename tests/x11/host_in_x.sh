#!/usr/bin/env bash
# Runs a host program in a real X server, presses the dialog's OK and checks what the host
# printed: the ten pairs, in order, and exit status 0.
# Usage: host_in_x.sh PROGRAM [ARGUMENT...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x_session.sh"

begin_x_test
start_x_server

echo "# $(basename "$1"), OK pressed"
"$@" >"$work/out" 2>"$work/err" &
app_pid=$!
window=$(find_window) || { echo "FAIL: the dialog never showed: $(head -c 2000 "$work/err")"; exit 1; }
click "$window" "${ok_button[@]}"
finish
cat "$work/out"
[ "$status" = 0 ] || { echo "FAIL: the host exited $status: $(head -c 2000 "$work/err")"; exit 1; }
keys=$(sed -n 's/=.*//p' "$work/out" | tr '\n' ' ')
expected='SCHEMA_PATH DATA_PATH SORT_PATH RS_PATH BLOB_PATH SORT_MEM_SIZE RS_MEM_SIZE SQITARGET1 SQIDRIVER1 SQICOUNT '
[ "$keys" = "$expected" ] || { echo "FAIL: the host printed the keys $keys"; exit 1; }
echo "the host got the ten pairs"
