#!/usr/bin/env bash
# Where XDG_RUNTIME_DIR is unset (every run as root, and under su or setpriv), standard error of
# the driver's setup library under the real ODBC installers and of dsn-setup holds nothing of
# Qt's notice about it, in a real X server; a request refused before any dialog starts no
# toolkit, so Qt makes no runtime folder of its own ($TMPDIR/runtime-USER) for it. A warning of
# Qt's that the user can act on (a runtime folder others may read) still shows.
# Usage: quiet_stderr_in_x.sh SETUP_LIBRARY DSN_SETUP UNIXODBC_CALLER [IODBC_CALLER]
set -euo pipefail
setup_library=$1
dsn_setup=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x_session.sh"
callers_from "${@:3}"

begin_x_test

start_x_server
unset XDG_RUNTIME_DIR ODBCINSTINI SYSODBCINSTINI SYSODBCINI
# Qt's fallback runtime folder lies in the temporary folder: the test's own.
export TMPDIR="$work/tmp"
mkdir "$TMPDIR"
fallback="$TMPDIR/runtime-$(id -un)"
# A runtime folder that others may read, which Qt warns of.
mkdir -m 755 "$work/open-runtime"

failures=0
fail() { echo "FAIL [$who]: $*"; failures=$((failures + 1)); }

# Nothing on standard error; with "refused", no runtime folder either.
expect_quiet() {
    [ -s "$work/err" ] && fail "$1: standard error holds: $(head -c 1000 "$work/err")"
    if [ "${2:-}" = refused ] && [ -e "$fallback" ]; then
        fail "$1: Qt made $fallback"
    fi
    rm -rf "$fallback"
}

expect_out() {
    [ "$status" = "$2" ] && [[ "$out" == "$3"* ]] ||
        fail "$1: exit $status, '$out', expected $2 '$3' $(head -c 500 "$work/err")"
}

# Runs a command to its end; sets out and status.
run() {
    status=0
    out=$(cd "$work" && timeout 20 "$@" 2>"$work/err") || status=$?
}

# Starts a command that shows a dialog, presses OK in it and waits for its end.
run_with_ok() {
    (cd "$work" && exec "$@" >"$work/out" 2>"$work/err") &
    app_pid=$!
    local window
    if window=$(find_window); then
        click "$window" "${ok_button[@]}"
    fi
    finish
}

for installer in unixODBC iODBC; do
    who=$installer
    rm -rf "$work/sys" "$work/user"
    mkdir -p "$work/sys" "$work/user" "$work/alone"
    # The setup library without the extension beside it, with the support library it links.
    cp "$setup_library" "$(dirname "$setup_library")/libqbsupp.so.1" "$work/alone/"
    driver_entry "$setup_library" Alone "$work/alone/$(basename "$setup_library")" \
        >"$work/sys/odbcinst.ini"
    : >"$work/sys/odbc.ini"
    export ODBCINI="$work/user/odbc.ini"
    : >"$ODBCINI"
    [ "$installer" = unixODBC ] || [ -n "$iodbc_caller" ] || continue
    use_installer_files "$installer" "$work/sys" "SYSODBCINI=$work/sys/odbc.ini" \
        "SYSODBCINSTINI=$work/sys/odbcinst.ini"

    echo "# [$installer] a dialog, OK pressed"
    run_with_ok "${caller[@]}" --window 1 "Quillbay ZET" DSN=shown
    expect_out "OK in the dialog" 0 TRUE
    expect_quiet "OK in the dialog"

    echo "# [$installer] refused before any dialog"
    run "${caller[@]}" --window 2 "Quillbay ZET" DSN=absent
    expect_out "a data source that is not there" 1 "FALSE 9 "
    expect_quiet "a data source that is not there" refused
    run "${caller[@]}" --window 1 "Quillbay ZET" DSN=typed sort_mem_size=abc
    expect_out "a number that is none" 1 "FALSE 8 "
    expect_quiet "a number that is none" refused
    run "${caller[@]}" --window 1 Alone DSN=typed
    expect_out "no extension beside the setup library" 1 "FALSE 11 "
    expect_quiet "no extension beside the setup library" refused
    # A system data source whose folder is another user's, under setpriv without root's
    # file-access override: the caller meets the folder's modes as any other user does.
    if [ "$(id -u)" = 0 ]; then
        chown 65534:65534 "$work/sys"
        run setpriv --inh-caps=-dac_override,-dac_read_search --ambient-caps=-all \
            --bounding-set=-dac_override,-dac_read_search -- "${caller[@]}" --window 4 \
            "Quillbay ZET" DSN=sysdlg
        chown 0:0 "$work/sys"
        expect_out "a system data source as another user, under setpriv" 1 "FALSE 11 "
        expect_quiet "a system data source as another user, under setpriv" refused
    fi

    echo "# [$installer] a warning to act on still shows"
    run_with_ok env XDG_RUNTIME_DIR="$work/open-runtime" "${caller[@]}" --window 1 "Quillbay ZET" \
        DSN=warned
    expect_out "OK with a runtime folder others may read" 0 TRUE
    grep -q "^QStandardPaths: wrong permissions on runtime directory $work/open-runtime" \
        "$work/err" || fail "no warning of the runtime folder's mode: $(head -c 500 "$work/err")"
done

who=dsn-setup
export ODBCINI="$work/dsn-setup.ini"
echo "# [dsn-setup] the dialog, OK pressed by the program and by the user"
run "$dsn_setup" --accept --dsn=shown
expect_out "--accept" 0 SCHEMA_PATH=
expect_quiet "--accept"
run "$dsn_setup" --offscreen --cancel
expect_out "--offscreen --cancel" 1 ""
grep -vxF "dsn-setup: cancelled" "$work/err" >"$work/err.rest" || true
mv "$work/err.rest" "$work/err"
expect_quiet "--offscreen --cancel"
run_with_ok "$dsn_setup" --dsn=shown
expect_out "OK in the dialog" 0 SCHEMA_PATH=
expect_quiet "OK in the dialog"
echo "# [dsn-setup] refused before any dialog"
run "$dsn_setup" --accept --library="$work/none.so"
expect_out "no extension" 2 ""
grep -v "^dsn-setup: cannot load the setup extension $work/none.so" "$work/err" \
    >"$work/err.rest" || true
mv "$work/err.rest" "$work/err"
expect_quiet "no extension" refused
echo "# [dsn-setup] a warning to act on still shows"
run env XDG_RUNTIME_DIR="$work/open-runtime" "$dsn_setup" --accept --dsn=shown
expect_out "--accept with a runtime folder others may read" 0 SCHEMA_PATH=
grep -q "^dsn-setup: Qt: QStandardPaths: wrong permissions on runtime directory" "$work/err" ||
    fail "no warning of the runtime folder's mode: $(head -c 500 "$work/err")"

[ "$failures" = 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "standard error held only what the user can act on"
