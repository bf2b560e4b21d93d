# Sourced by the X tests: a fresh Xvfb server, and finding and clicking the dialog in it.
# start_x_server needs $work (a temporary folder); it sets xvfb_pid, which the caller's cleanup
# kills, DISPLAY and x_display, and an odbc.ini and runtime folder of the test's own.

# Ends the test when one of the tools named is missing.
need_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
    done
}
need_tools Xvfb xdotool

# A test's temporary folder ($work) and, at its end, the program it started (app_pid) and the
# server ended and the folder removed.
begin_x_test() {
    work=$(mktemp -d)
    xvfb_pid=
    app_pid=
    trap end_x_test EXIT
}

# driver_entry, beside the installers' callers.
source "$(dirname "${BASH_SOURCE[0]}")/../setup/installer_callers.sh"

end_x_test() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}

start_x_server() {
    # Xvfb picks a free display itself and writes its number to the descriptor given. -noreset:
    # a bare server resets when its last client leaves (each test program's own, between its
    # runs) and refuses connections meanwhile; tst_resetting_x_server tests the resetting kind.
    Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1024x768x24 3>"$work/display" \
        2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
    export DISPLAY=":$(head -n1 "$work/display")"
    x_display=$DISPLAY
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY
    export ODBCINI="$work/odbc.ini" ODBCSYSINI="$work" XDG_RUNTIME_DIR="$work/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
}

# A window manager on the server start_x_server started: openbox, with its default settings
# (none of $HOME's), once it has taken over the screen. Sets wm_pid; it ends with the server.
start_window_manager() {
    need_tools openbox xprop
    XDG_CONFIG_HOME="$work/wm-config" openbox --sm-disable >"$work/wm.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    echo "FAIL: openbox did not start"
    cat "$work/wm.log"
    exit 1
}

# xdotool on the server start_x_server started, whatever DISPLAY the test gives its programs.
x() { DISPLAY=$x_display xdotool "$@"; }

# The names of the setup dialog's window and of the setup library's name prompt.
setup_dialog='^Quillbay DSN Setup$'
name_prompt='^New Quillbay ZET Data Source$'

# The window whose name matches the pattern given (the dialog's by default), once it shows;
# search can fail with BadWindow while windows come and go. Gives up at once when the program
# started as app_pid has ended.
find_window() {
    local window name=${1:-$setup_dialog}
    for _ in $(seq 150); do
        [ -z "${app_pid:-}" ] || kill -0 "$app_pid" 2>/dev/null || return 1
        window=$(x search --onlyvisible --name "$name" 2>/dev/null | head -n1) &&
            [ -n "$window" ] && { echo "$window"; return 0; }
        sleep 0.1
    done
    return 1
}

# Sets status to the exit status of the program started as app_pid, waiting 15 s at most, and
# out to what it wrote to $work/out. Runs in this shell (not in a command substitution), since
# only this shell can wait for its child.
finish() {
    for _ in $(seq 150); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    local timed_out=no code=0
    if kill -0 "$app_pid" 2>/dev/null; then
        kill "$app_pid"
        timed_out=yes
    fi
    wait "$app_pid" 2>/dev/null || code=$?
    status=$code
    [ "$timed_out" = no ] || status=timeout
    out=$(cat "$work/out" 2>/dev/null || true)
    app_pid=
}

click() { x mousemove --window "$1" "$2" "$3" click 1; }

# The dialog's own coordinates (it has a fixed geometry), and the name prompt's field.
ok_button=(365 287)
schema_field=(277 86)
configuration_tab=(163 22)
sort_spin=(240 176)
prompt_field=(257 28)
