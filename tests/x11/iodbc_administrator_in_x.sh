#!/usr/bin/env bash
# iODBC's administrator, iodbcadm-gtk (GTK 2), with the driver's setup library in a real X
# server, worked with xdotool as a person works it: User DSN, Add, the driver, the name, the
# setup dialog, OK; then Configure and Remove; then the administrator's OK, and it must end
# cleanly. It is started as a desktop starts it: output redirected, no session D-Bus, and a
# desktop that asks Qt for its GTK 3 theme. Coordinates are the windows' own. The name prompt and
# the setup dialog must be transient for the administrator's window and centred on it; with
# --window-manager (openbox) a click on the administrator's title must leave them above it, and
# closing the administrator while the dialog is open must neither close it nor crash it.
# Usage: iodbc_administrator_in_x.sh [--window-manager] SETUP_LIBRARY [SCREENSHOT.png]
set -euo pipefail
window_manager=no
if [ "${1:-}" = --window-manager ]; then
    window_manager=yes
    shift
fi
setup_library=$1
screenshot=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x_session.sh"
need_tools iodbcadm-gtk odbcinst xprop xwininfo
[ "$window_manager" = no ] || need_tools wmctrl

begin_x_test

start_x_server
[ "$window_manager" = no ] || start_window_manager
unset QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS ODBCSYSINI
export HOME="$work" XDG_RUNTIME_DIR="$work/runtime"
export ODBCINI="$work/odbc.ini" SYSODBCINI="$work/system-odbc.ini"
export ODBCINSTINI="$work/odbcinst.ini" SYSODBCINSTINI="$work/odbcinst.ini"
# The administrator lists only the drivers of [ODBC Drivers].
driver_entry "$setup_library" >"$ODBCINSTINI"
: >"$ODBCINI"
: >"$SYSODBCINI"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A window the test cannot go on without: when it does not come, the assignment that asks for
# it fails and so does the test.
need_window() {
    find_window "$1" || {
        echo "FAIL: no window '$1'; the administrator's log: $(head -c 2000 "$work/admin.log")" >&2
        return 1
    }
}
# Clicks the administrator's button at X Y (after the list's row at ROW_X ROW_Y, when given)
# until the window NAME shows, three tries of 3 s: a window just shown may not take clicks yet.
# Usage: click_for_window X Y NAME [ROW_X ROW_Y]
click_for_window() {
    local window
    for _ in 1 2 3; do
        [ $# -lt 5 ] || click "$admin" "$4" "$5"
        click "$admin" "$1" "$2"
        for _ in $(seq 30); do
            window=$(xdotool search --onlyvisible --name "$3" 2>/dev/null | head -n1) &&
                [ -n "$window" ] && { echo "$window"; return 0; }
            sleep 0.1
        done
    done
    echo "FAIL: no window '$3'; the administrator's log: $(head -c 2000 "$work/admin.log")" >&2
    return 1
}
# The administrator is insensitive while a setup runs: another Add starts nothing.
no_second_chooser() {
    click "$admin" "${admin_add[@]}"
    sleep 0.5
    ! xdotool search --onlyvisible --name "$chooser" >/dev/null 2>&1 ||
        fail "a second driver chooser opened $1"
}
# The window a window is transient for (WM_TRANSIENT_FOR), as a decimal id; empty for none.
transient_for() {
    local id
    id=$(xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null |
        sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
    [ -z "$id" ] || printf '%d\n' "$id"
}
# A window's rectangle on the screen, without the frame: X Y WIDTH HEIGHT.
screen_rectangle() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
        /^ *Width/ {w = $NF} /^ *Height/ {h = $NF} END {print x, y, w, h}'
}
# The top-level windows from bottom to top, as the window manager stacks them, in decimal.
stacking() {
    xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //' | tr ',' '\n' |
        while read -r id; do printf '%d\n' "$id"; done
}
# WINDOW (named WHAT) belongs over the administrator: transient for it, centred on it, and, under
# the window manager, still above it after a click on the administrator's title.
stays_over_administrator() {
    local parent ax ay aw ah x y w h
    parent=$(transient_for "$1")
    [ "$parent" = "$admin" ] ||
        fail "$2 is transient for '${parent:-nothing}', not for the administrator ($admin)"
    read -r ax ay aw ah <<<"$(screen_rectangle "$admin")"
    read -r x y w h <<<"$(screen_rectangle "$1")"
    local dx=$((x + w / 2 - ax - aw / 2)) dy=$((y + h / 2 - ay - ah / 2))
    [ "${dx#-}" -le 50 ] && [ "${dy#-}" -le 50 ] ||
        fail "$2 is not centred on the administrator: $dx, $dy from its centre"
    [ "$window_manager" = yes ] || return 0
    # The title bar is the frame's part above the window.
    xdotool mousemove $((ax + aw / 2)) $((ay - 8)) click 1
    sleep 0.5
    local order ours theirs
    order=$(stacking)
    ours=$(grep -nx "$1" <<<"$order" | cut -d: -f1)
    theirs=$(grep -nx "$admin" <<<"$order" | cut -d: -f1)
    [ -n "$ours" ] && [ -n "$theirs" ] && [ "$ours" -gt "$theirs" ] ||
        fail "$2 went below the administrator after a click on its title: $(echo $order)"
}
# The data source's entries as the installer reads them back, one KEY=value a line.
entries() { ODBCSYSINI="$work" odbcinst -q -s -n "$1" 2>/dev/null || true; }

administrator='^iODBC Data Source Administrator$'
chooser='^Choose an ODBC Driver$'
confirm='^Confirm action/operation on'
administrator_error='^Error \.\.\.$'
admin_add=(543 67)
admin_remove=(543 107)
admin_configure=(543 146)
admin_first_row=(28 88)
admin_ok=(546 426)
chooser_first_row=(218 57)
chooser_finish=(449 426)
confirm_yes=(254 126)
error_ok=(349 126)

# Starts the administrator with the environment changes given.
start_admin() {
    env "$@" iodbcadm-gtk >"$work/admin.log" 2>&1 &
    app_pid=$!
}

# Ends it with its OK button; it must end, and not by a signal.
finish_admin() {
    admin=$(need_window "$administrator")
    click "$admin" "${admin_ok[@]}"
    for _ in $(seq 100); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$app_pid" 2>/dev/null; then
        fail "the administrator did not end"
    else
        status=0
        wait "$app_pid" || status=$?
        # It ends with 1 on OK, as without any setup library (iODBC 3.52.9); never by a signal.
        [ "$status" -le 1 ] || fail "the administrator exited with $status"
    fi
    app_pid=
}

# User DSN (the first tab), Add, the driver: the name prompt shows.
add_to_name_prompt() {
    admin=$(need_window "$administrator")
    chooser_window=$(click_for_window "${admin_add[@]}" "$chooser")
    click "$chooser_window" "${chooser_first_row[@]}"
    click "$chooser_window" "${chooser_finish[@]}"
    prompt=$(need_window "$name_prompt")
}

no_gtk3() {
    ! grep -q 'libgtk-3' "/proc/$app_pid/maps" || fail "Qt brought GTK 3 into the process $1"
}

echo "# a desktop whose choice of Qt theme is GTK 3: Qt keeps to its own"
start_admin XDG_CURRENT_DESKTOP=GNOME
add_to_name_prompt
no_gtk3 "under GNOME"
xdotool key Escape
# The administrator shows every error the installer reports, the cancel too.
error_box=$(need_window "$administrator_error")
click "$error_box" "${error_ok[@]}"
finish_admin
! grep -q '^\[' "$ODBCINI" || fail "a cancelled prompt wrote: $(cat "$ODBCINI")"

echo "# User DSN, Add, the driver, the name"
start_admin XDG_CURRENT_DESKTOP=GNOME QT_QPA_PLATFORMTHEME=gtk3
# Away from the screen's centre, where a dialog centred on nothing in particular would show.
xdotool windowmove "$(need_window "$administrator")" 20 30
add_to_name_prompt
no_second_chooser "while the name prompt is open"
stays_over_administrator "$prompt" "the name prompt"
click "$prompt" "${prompt_field[@]}"
xdotool type --delay 10 'adminsource'
xdotool key Return

echo "# the setup dialog over the administrator"
dialog=$(need_window "$setup_dialog")
no_gtk3 "with QT_QPA_PLATFORMTHEME=gtk3"
stays_over_administrator "$dialog" "the setup dialog"
if [ -n "$screenshot" ]; then
    # The dialog over the administrator, set off so that both show.
    eval "$(xdotool getwindowgeometry --shell "$admin")"
    xdotool windowmove "$dialog" $((X + 90)) $((Y + 120))
    sleep 0.3
    import -window root -crop "$((WIDTH + 110))x$((HEIGHT + 20))+$((X - 10))+$((Y - 10))" \
        +repage "$screenshot"
fi
# The dialog covers the administrator's Add button: out of its way first.
xdotool windowmove "$dialog" 430 455
no_second_chooser "while the setup dialog is open"
click "$dialog" "${schema_field[@]}"
xdotool key ctrl+a
xdotool type --delay 10 '/srv/admin/schema'
click "$dialog" "${ok_button[@]}"
for _ in $(seq 50); do grep -q '^schema_path' "$ODBCINI" && break; sleep 0.1; done
grep -qx 'schema_path=/srv/admin/schema' <<<"$(entries adminsource)" &&
    grep -q '^SQICOUNT=1$' <<<"$(entries adminsource)" || fail "Add stored: $(cat "$ODBCINI")"
grep -q '^adminsource *= *Quillbay ZET' "$ODBCINI" || fail "not listed: $(cat "$ODBCINI")"

echo "# Configure: the stored values load, the sort buffer goes two steps up"
admin=$(need_window "$administrator")
dialog=$(click_for_window "${admin_configure[@]}" "$setup_dialog" "${admin_first_row[@]}")
stays_over_administrator "$dialog" "Configure's setup dialog"
if [ "$window_manager" = yes ]; then
    # As its title's close button does: the window manager asks the administrator to close.
    wmctrl -i -c "$admin"
    sleep 0.5
    xwininfo -id "$admin" 2>/dev/null | grep -q 'IsViewable' ||
        fail "the administrator's window closed while the setup dialog was open"
    xwininfo -id "$dialog" 2>/dev/null | grep -q 'IsViewable' ||
        fail "the setup dialog closed with the administrator"
fi
click "$dialog" "${configuration_tab[@]}"
click "$dialog" "${sort_spin[@]}"
xdotool key Up Up
click "$dialog" "${ok_button[@]}"
for _ in $(seq 50); do grep -q '^sort_mem_size *= *12' "$ODBCINI" && break; sleep 0.1; done
grep -qx 'sort_mem_size=12' <<<"$(entries adminsource)" &&
    grep -qx 'schema_path=/srv/admin/schema' <<<"$(entries adminsource)" &&
    grep -q '^Driver=' <<<"$(entries adminsource)" || fail "Configure stored: $(cat "$ODBCINI")"
sleep 0.5
if ! kill -0 "$app_pid" 2>/dev/null; then
    status=0
    wait "$app_pid" || status=$?
    app_pid=
    fail "the administrator ended with $status after Configure's OK"
    echo "$failures failed"
    exit 1
fi

echo "# Remove, confirmed"
admin=$(need_window "$administrator")
confirm_window=$(click_for_window "${admin_remove[@]}" "$confirm" "${admin_first_row[@]}")
click "$confirm_window" "${confirm_yes[@]}"
for _ in $(seq 50); do grep -q adminsource "$ODBCINI" || break; sleep 0.1; done
! grep -q adminsource "$ODBCINI" || fail "Remove left: $(cat "$ODBCINI")"

echo "# the administrator's OK: it ends cleanly"
finish_admin

echo "$failures failed"
[ "$failures" = 0 ]
