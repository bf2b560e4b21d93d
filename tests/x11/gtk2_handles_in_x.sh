#!/usr/bin/env bash
# The driver's setup library in a GTK 2 program (not iodbcadm-gtk) that passes window handles of
# every kind through unixODBC's SQLConfigDataSource, in a real X server: its own window or a
# widget inside it (the dialog is then transient for its window, which takes input again after),
# and handles the library cannot know as widgets (an X window id, a structure of the program's
# own, an object that is no widget), which it must leave alone: the dialog shows and stores all
# the same, transient for no window of the program's.
# Usage: gtk2_handles_in_x.sh SETUP_LIBRARY GTK2_HANDLE_HOST
set -euo pipefail
setup_library=$1
host=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x_session.sh"
need_tools xprop

begin_x_test

start_x_server
unset ODBCINSTINI SYSODBCINSTINI SYSODBCINI DBUS_SESSION_BUS_ADDRESS
export HOME="$work"
driver_entry "$setup_library" >"$ODBCSYSINI/odbcinst.ini"
: >"$ODBCSYSINI/odbc.ini"
: >"$ODBCINI"

failures=0
fail() { echo "FAIL [$kind]: $*"; failures=$((failures + 1)); }

for kind in window child xid plain object; do
    echo "# a handle of kind $kind"
    "$host" "$kind" "Quillbay ZET" "from_$kind" >"$work/out" 2>"$work/err" &
    app_pid=$!
    if ! dialog=$(find_window); then
        finish
        fail "no dialog (status $status): $(cat "$work/out" "$work/err")"
        continue
    fi
    own=$(sed -n 's/^xid //p' "$work/out")
    parent=$(xprop -id "$dialog" WM_TRANSIENT_FOR | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
    parent=$([ -z "$parent" ] || printf '%d' "$parent")
    case $kind in
    window | child)
        [ "$parent" = "$own" ] || fail "the dialog is transient for '$parent', not for $own" ;;
    *)
        [ "$parent" != "$own" ] || fail "the dialog is transient for a window it was not handed" ;;
    esac
    click "$dialog" "${ok_button[@]}"
    finish
    [ "$status" = 0 ] || fail "the program ended with $status: $(cat "$work/out" "$work/err")"
    grep -qx 'sensitive 1' "$work/out" || fail "its window takes no input after: $(cat "$work/out")"
    grep -q "^\[from_$kind\]" "$ODBCINI" || fail "nothing stored: $(cat "$ODBCINI")"
done

echo "$failures failed"
[ "$failures" = 0 ]
