#!/usr/bin/env bash
# The driver's setup library under the real ODBC installers: SQLConfigDataSource of unixODBC and
# of iODBC calls its ConfigDSN, on private odbcinst.ini and odbc.ini files; with a window handle
# the setup dialog shows in a real X server and xdotool works it. odbcinst -q and the files
# themselves tell what was stored.
# Usage: setup_library_in_x.sh SETUP_LIBRARY UNIXODBC_CALLER [IODBC_CALLER]
# With SETUP_SHOTS set to a folder, pictures of the name prompt's messages are saved there.
set -euo pipefail
setup_library=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x_session.sh"
callers_from "${@:2}"
need_tools odbcinst

begin_x_test

start_x_server
# Each call names the display itself ($x_display): without one, no dialog is possible.
unset DISPLAY ODBCINSTINI SYSODBCINSTINI SYSODBCINI
export ODBCINI="$work/user/odbc.ini"

# A Turkish locale, built into the round's folder (empty where localedef cannot).
turkish=
mkdir -p "$work/locales"
localedef -i tr_TR -f UTF-8 "$work/locales/tr_TR.UTF-8" 2>/dev/null && turkish=tr_TR.UTF-8

# A new data source's working paths, as the library finds them.
working_path=/tmp
[ -n "${TMPDIR:-}" ] && [ -d "$TMPDIR" ] && working_path=$TMPDIR

failures=0
fail() { echo "FAIL [$installer]: $*"; failures=$((failures + 1)); }

# Fresh files for one installer's round. unixODBC reads its system files from $ODBCSYSINI and
# the user's odbc.ini from $ODBCINI; iODBC reads $ODBCINI, $SYSODBCINI and $ODBCINSTINI (a full
# path, which unixODBC would take as a name inside $ODBCSYSINI: so only iODBC's runs get it).
# The two installers' system files lie apart, so that reading through the wrong one shows.
begin_round() {
    installer=$1
    rm -rf "$work/user" "$work/sys"
    mkdir -p "$work/user" "$work/sys"
    driver_entry "$setup_library" >"$work/sys/odbcinst.ini"
    # unixODBC writes a system odbc.ini only where one exists.
    : >"$work/sys/odbc.ini"
    : >"$ODBCINI"
    use_installer_files "$installer" "$work/sys"
    if [ "$installer" = iODBC ]; then
        export SYSODBCINI="$work/sys/odbc.ini" SYSODBCINSTINI="$work/sys/odbcinst.ini"
        : >"$ODBCSYSINI/odbc.ini"
    fi
}

# The data source's entries as unixODBC reads them from the round's files, one KEY=value a line.
query() { ODBCSYSINI="$work/sys" odbcinst -q -s -n "$1" 2>/dev/null; }
has_entry() {
    local entries
    entries=$(query "$1") || return 1
    grep -qxF "$2" <<<"$entries"
}
# Has an entry of that name, whatever its value.
has_key() {
    local entries
    entries=$(query "$1") || return 1
    grep -q "^$2=" <<<"$entries"
}

# Runs the caller to its end without a display; sets out and status.
call() {
    status=0
    out=$(cd "$work" && timeout 20 "${caller[@]}" "$@" 2>"$work/err") || status=$?
}

# The same on the X display without root's file-access override: the caller meets the files'
# modes as any other user does.
call_without_override() {
    status=0
    out=$(cd "$work" && DISPLAY=$x_display timeout 20 setpriv \
        --inh-caps=-dac_override,-dac_read_search --ambient-caps=-all \
        --bounding-set=-dac_override,-dac_read_search -- \
        "${caller[@]}" "$@" 2>"$work/err") || status=$?
}

# Starts the caller with a window handle on the X display; finish waits for it.
start() {
    (cd "$work" && exec env DISPLAY="$x_display" "${caller[@]}" --window "$@" >"$work/out" \
        2>"$work/err") &
    app_pid=$!
}

# shoot NAME: a picture of the screen into $SETUP_SHOTS, when set.
shoot() {
    [ -n "${SETUP_SHOTS:-}" ] || return 0
    sleep 0.3
    DISPLAY=$x_display import -window root "$SETUP_SHOTS/$1-$installer.png"
}

expect_true() {
    [ "$status" = 0 ] && [ "$out" = TRUE ] || fail "$1: exit $status, '$out' $(head -c 500 "$work/err")"
}

# expect_false WHAT CODE
expect_false() {
    [ "$status" = 1 ] && [[ "$out" == "FALSE $2 "* ]] ||
        fail "$1: expected error $2, got exit $status, '$out' $(head -c 500 "$work/err")"
}

# repeat TEXT COUNT: TEXT COUNT times over.
repeat() { local text=''; for _ in $(seq "$2"); do text+=$1; done; printf %s "$text"; }

# The longest name each installer's SQLValidDSN takes, in bytes, and the longest entry line its
# reader gives back whole (unixODBC: 999 bytes, as "key=value" is written; iODBC any length).
longest_name() { [ "$installer" = iODBC ] && echo 31 || echo 32; }

# Names and entries that odbc.ini cannot hold as given, or that would come back as something
# else, are refused before anything is written; run between the copies of the files and cmp.
refusals() {
    local too_long
    too_long=$(repeat n $(($(longest_name) + 1)))
    # WHAT|REQUEST|CODE, then the attributes, one an argument.
    refuse() {
        local what=$1 request=$2 code=$3
        shift 3
        call "$request" "Quillbay ZET" "$@"
        expect_false "$what" "$code"
    }
    refuse "a name with blanks at its ends" 1 9 "DSN= b3 " x=1
    refuse "a name with a blank at its end, system" 4 9 "DSN=b3 " x=1
    refuse "a name one byte too long" 1 9 "DSN=$too_long" x=1
    refuse "the list of data sources as a name" 1 9 "DSN=ODBC Data Sources" x=1
    refuse "the list, in another case" 2 9 "DSN=odbc data sources" x=1
    refuse "the driver manager's section as a name" 1 9 "DSN=ODBC" x=1
    refuse "an entry without =" 2 8 DSN=plain justakey
    refuse "a key with a blank at an end" 2 8 DSN=plain "key =1"
    refuse "a key that opens a section" 2 8 DSN=plain "[key=1"
    refuse "a key that is a comment" 2 8 DSN=plain "#key=1"
    refuse "a key that is a comment (;)" 1 8 DSN=fresh ";key=1"
    refuse "a value with a blank at an end" 2 8 DSN=plain "x=1 "
    refuse "a number that is none" 1 8 DSN=fresh sort_mem_size=abc
    refuse "a number with more after it" 2 8 DSN=plain sort_mem_size=12kb
    refuse "a number above its range" 2 8 DSN=plain RS_MEM_SIZE=999999
    refuse "a number below its range" 2 8 DSN=plain rs_mem_size=511
    refuse "an empty number" 2 8 DSN=plain SORT_MEM_SIZE=
    if [ "$installer" = unixODBC ]; then
        refuse "a value longer than the reader takes" 2 8 DSN=plain \
            "Description=$(repeat d 100000)"
        refuse "a line one byte longer than the reader takes" 2 8 DSN=plain \
            "Description=$(repeat d 988)"
    fi
}

# The edges that are taken, stored and read back whole.
longest_accepted() {
    local name
    name=$(repeat l "$(longest_name)")
    call 1 "Quillbay ZET" "DSN=$name" sort_mem_size=64000 rs_mem_size=512
    expect_true "the longest name"
    has_entry "$name" sort_mem_size=64000 && has_entry "$name" rs_mem_size=512 ||
        fail "the longest name stored: $(query "$name")"
    call 3 "Quillbay ZET" "DSN=$name"
    expect_true "remove the longest name"
    # "Default" is the data source a driver manager connects to without a name: a real one.
    call 1 "Quillbay ZET" DSN=Default x=1
    expect_true "the default data source"
    call 3 "Quillbay ZET" DSN=Default
    if [ "$installer" = unixODBC ]; then
        local longest
        longest=$(repeat d 987)
        call 2 "Quillbay ZET" DSN=plain "Description=$longest"
        expect_true "the longest line"
        # odbcinst -q itself cuts values at 500 bytes: the file tells.
        grep -qx "Description *= *$longest" "$ODBCINI" || fail "the longest line was not stored whole"
    else
        local long
        long=$(repeat d 100000)
        call 2 "Quillbay ZET" DSN=plain "Description=$long"
        expect_true "a long value"
        grep -qx "Description *= *$long" "$ODBCINI" || fail "the long value was not stored whole"
    fi
    call 2 "Quillbay ZET" DSN=plain Description=kept
    # A long name is quoted shortened: the message fits the installers' limit, so the caller's
    # 512-byte buffer holds it and iODBC hands the error code back.
    local length message
    for length in 400 65420 130956; do
        call 2 "Quillbay ZET" "DSN=$(repeat d "$length")"
        expect_false "configure of a name of $length bytes" 9
        message=${out#FALSE 9 }
        [ "${#message}" -le 510 ] && [[ "$message" == *dddd...dddd* ]] ||
            fail "the message for a name of $length bytes: ${#message} bytes, ${message:0:200}"
    done
}

without_window() {
    echo "# [$installer] no window: the attributes are the settings"
    # A file that lists its data sources (iODBC's do; unixODBC reads such a line but keeps none
    # itself): Remove takes the line with the section.
    printf '[ODBC Data Sources]\nlisted = Quillbay ZET\n\n[listed]\nDriver = Quillbay ZET\n' \
        >"$ODBCINI"
    call 3 "Quillbay ZET" DSN=listed
    expect_true "remove a listed data source"
    ! grep -q listed "$ODBCINI" || fail "remove left: $(cat "$ODBCINI")"

    # What OK on the untouched dialog would store: each setting given, else a new data
    # source's, and the target entry built from them.
    call 1 "Quillbay ZET" DSN=plain Description=kept schema_path=/srv/a
    expect_true "add"
    has_entry plain 'Description=kept' && has_entry plain 'schema_path=/srv/a' &&
        has_entry plain "data_path=$work" && has_entry plain "sort_path=$working_path" &&
        has_entry plain "rs_path=$working_path" && has_entry plain "blob_path=$working_path" &&
        has_entry plain 'sort_mem_size=4' && has_entry plain 'rs_mem_size=512' &&
        has_entry plain "SQITARGET1=SCHEMA_PATH=/srv/a;DATA_PATH=$work;" &&
        has_entry plain 'SQIDRIVER1=zetodbc_sqi.dll' && has_entry plain 'SQICOUNT=1' &&
        has_key plain Driver || fail "add stored: $(query plain)"

    # Keys the dialog writes in upper case are stored under the entry the extension reads; the
    # settings not given stay as stored, and the target follows the new path.
    call 2 "Quillbay ZET" DSN=plain SCHEMA_PATH=/srv/b
    expect_true "configure"
    has_entry plain 'schema_path=/srv/b' && has_entry plain 'Description=kept' &&
        has_entry plain "data_path=$work" && has_entry plain 'sort_mem_size=4' &&
        has_entry plain "SQITARGET1=SCHEMA_PATH=/srv/b;DATA_PATH=$work;" ||
        fail "configure stored: $(query plain)"
    ! has_key plain SCHEMA_PATH || fail "an upper-case entry was stored"
    # In Turkish, I is not the capital of i by the C library's rules; odbc.ini's keys still match.
    if [ -n "$turkish" ]; then
        printf '[turk]\nDriver = Quillbay ZET\nSORT_MEM_SIZE = 1000\nRS_MEM_SIZE = 600\n' >>"$ODBCINI"
        # Through env: an assignment before a function would make this shell take the locale.
        local -a plain_caller=("${caller[@]}")
        caller=(env "LOCPATH=$work/locales" "LC_ALL=$turkish" "${plain_caller[@]}")
        call --user-locale 2 "Quillbay ZET" DSN=turk Description=t
        caller=("${plain_caller[@]}")
        expect_true "configure in $turkish"
        grep -qix 'sort_mem_size *= *1000' "$ODBCINI" && grep -qix 'rs_mem_size *= *600' "$ODBCINI" ||
            fail "configure in $turkish stored: $(sed -n '/^\[turk\]/,/^$/p' "$ODBCINI")"
    fi
    # A stored number is stored as the dialog shows it; a configure of a section that lacks the
    # settings stores an existing data source's defaults.
    printf '[bare]\nDriver = Quillbay ZET\nsort_mem_size = 16 Kb\n' >>"$ODBCINI"
    call 2 "Quillbay ZET" DSN=bare data_path=/srv/d
    expect_true "configure a section without settings"
    has_entry bare 'sort_mem_size=16' && has_entry bare 'rs_mem_size=512' &&
        has_entry bare 'schema_path=' && has_entry bare 'SQITARGET1=SCHEMA_PATH=;DATA_PATH=/srv/d;' ||
        fail "configure of bare stored: $(query bare)"

    call 4 "Quillbay ZET" DSN=sysplain rs_mem_size=900
    expect_true "add a system data source"
    grep -q '^\[sysplain\]' "$work/sys/odbc.ini" || fail "not in the system file"
    ! grep -q '^\[sysplain\]' "$ODBCINI" || fail "a system data source in the user's file"
    call 6 "Quillbay ZET" DSN=sysplain
    expect_true "remove a system data source"
    ! grep -q 'sysplain' "$work/sys/odbc.ini" || fail "still in the system file"

    # Without a window, Add of a name that exists replaces that data source (ODBC's rule).
    call 1 "Quillbay ZET" DSN=again first=1
    call 1 "Quillbay ZET" DSN=again second=2
    expect_true "add over an existing data source"
    has_entry again 'second=2' && ! has_key again first || fail "add again: $(query again)"

    # REQUEST, expected error, attributes; nothing may change in either file.
    local -a cases=(
        "2|9|DSN=missing x=1"
        "3|9|DSN=missing"
        "1|9|Description=no-name"
        "1|9|DSN=bad[name"
        "2|8|DSN=plain =no-key"
    )
    cp "$ODBCINI" "$work/before"
    cp "$work/sys/odbc.ini" "$work/sys-before"
    local entry request code attributes
    for entry in "${cases[@]}"; do
        IFS='|' read -r request code attributes <<<"$entry"
        # shellcheck disable=SC2086
        call "$request" "Quillbay ZET" $attributes
        expect_false "request $request with $attributes" "$code"
    done
    call 2 "Quillbay ZET" DSN=plain "x=two
lines"
    expect_false "a value with a line break" 8
    # Requests the installers turn away themselves never reach the library: call it directly.
    for request in 7 9 0; do
        call --direct "$setup_library" "$request" "Quillbay ZET" DSN=plain
        expect_false "direct request $request" 5
    done
    call --direct "$setup_library" 5 "Quillbay ZET" DSN=missing
    expect_false "direct system configure of a missing data source" 9
    refusals
    cmp -s "$work/before" "$ODBCINI" || fail "a refused request changed odbc.ini"
    cmp -s "$work/sys-before" "$work/sys/odbc.ini" || fail "a refused request changed the system file"
    longest_accepted
}

with_window() {
    echo "# [$installer] Add with settings: the dialog shows them, and OK stores them"
    start 1 "Quillbay ZET" DSN=dlgx schema_path=/srv/given data_path=/srv/givendata \
        sort_mem_size=64 Description=mine
    if window=$(find_window "$setup_dialog"); then
        click "$window" "${ok_button[@]}"
        finish
        expect_true "add with settings through the dialog"
        has_entry dlgx 'schema_path=/srv/given' && has_entry dlgx 'data_path=/srv/givendata' &&
            has_entry dlgx 'sort_mem_size=64' && has_entry dlgx 'Description=mine' &&
            has_entry dlgx "sort_path=$working_path" && has_entry dlgx 'rs_mem_size=512' &&
            has_entry dlgx 'SQITARGET1=SCHEMA_PATH=/srv/given;DATA_PATH=/srv/givendata;' ||
            fail "add with settings stored: $(query dlgx)"
    else
        finish
        fail "the dialog never showed: $(head -c 2000 "$work/err")"
    fi

    echo "# [$installer] Add with a name: the new data source's dialog, a typed schema path"
    start 1 "Quillbay ZET" DSN=typed
    if window=$(find_window "$setup_dialog"); then
        click "$window" "${schema_field[@]}"
        x key ctrl+a
        x type --delay 10 '/srv/typed'
        click "$window" "${ok_button[@]}"
        finish
        expect_true "add through the dialog"
        has_entry typed 'schema_path=/srv/typed' && has_entry typed "data_path=$work" &&
            has_entry typed "SQITARGET1=SCHEMA_PATH=/srv/typed;DATA_PATH=$work;" &&
            has_entry typed 'SQICOUNT=1' && has_entry typed 'rs_mem_size=512' &&
            has_key typed Driver || fail "add stored: $(query typed)"
    else
        finish
        fail "the dialog never showed: $(head -c 2000 "$work/err")"
    fi

    echo "# [$installer] Configure: stored values load, one is edited, other entries stay"
    # A value may hold '=' and ';' itself.
    call 2 "Quillbay ZET" DSN=typed Description=kept sort_mem_size=100 'Options=a=1;b=2;'
    expect_true "configure without a window"
    start 2 "Quillbay ZET" DSN=typed
    if window=$(find_window "$setup_dialog"); then
        click "$window" "${configuration_tab[@]}"
        click "$window" "${sort_spin[@]}"
        x key Up Up
        click "$window" "${ok_button[@]}"
        finish
        expect_true "configure through the dialog"
        has_entry typed 'sort_mem_size=108' || fail "edited value: $(query typed)"
        has_entry typed 'schema_path=/srv/typed' && has_entry typed 'Description=kept' &&
            has_entry typed 'Options=a=1;b=2;' && has_key typed Driver ||
            fail "entries lost: $(query typed)"
    else
        finish
        fail "the dialog never showed: $(head -c 2000 "$work/err")"
    fi

    echo "# [$installer] Escape: cancelled, nothing written"
    cp "$ODBCINI" "$work/before"
    start 2 "Quillbay ZET" DSN=typed
    if window=$(find_window "$setup_dialog"); then
        click "$window" 100 287
        x key Escape
        finish
        expect_false "cancel" 16
        cmp -s "$work/before" "$ODBCINI" || fail "a cancelled dialog changed odbc.ini"
    else
        finish
        fail "the dialog never showed: $(head -c 2000 "$work/err")"
    fi

    # Both installers in one process: the one that called reads and writes.
    local -a also=()
    [ "$installer" = iODBC ] && also=(--also-load libodbcinst.so.2)
    echo "# [$installer] a system data source, configured through the dialog ${also[*]}"
    call 4 "Quillbay ZET" DSN=sysdlg schema_path=/srv/sys sort_mem_size=40 Description=system
    expect_true "add a system data source"
    start "${also[@]}" 5 "Quillbay ZET" DSN=sysdlg
    if window=$(find_window "$setup_dialog"); then
        click "$window" "${ok_button[@]}"
        finish
        expect_true "configure a system data source"
        grep -qx 'sort_mem_size *= *40' "$work/sys/odbc.ini" &&
            grep -qx 'schema_path *= *\/srv\/sys' "$work/sys/odbc.ini" &&
            grep -qx 'Description *= *system' "$work/sys/odbc.ini" &&
            grep -q '^SQITARGET1 *= *SCHEMA_PATH=/srv/sys;' "$work/sys/odbc.ini" ||
            fail "system data source: $(cat "$work/sys/odbc.ini")"
        ! grep -q 'sysdlg' "$ODBCINI" || fail "the user's file got: $(cat "$ODBCINI")"
    else
        finish
        fail "the dialog never showed: $(head -c 2000 "$work/err")"
    fi

    echo "# [$installer] Add without a name: the prompt refuses a taken name, then takes one"
    start 1 "Quillbay ZET"
    if window=$(find_window "$name_prompt"); then
        click "$window" "${prompt_field[@]}"
        x type --delay 10 'typed'
        x key Return
        # The refusal keeps the prompt open and no setup dialog comes.
        sleep 0.5
        find_window "$name_prompt" >/dev/null && ! x search --onlyvisible --name "$setup_dialog" \
            >/dev/null 2>&1 || fail "a taken name was not refused"
        x key ctrl+a
        x type --delay 10 'prompted'
        x key Return
        if window=$(find_window "$setup_dialog"); then
            click "$window" "${ok_button[@]}"
        else
            fail "no setup dialog after the prompt"
        fi
        finish
        expect_true "add through the prompt"
        has_entry prompted "schema_path=$work" && has_key prompted Driver ||
            fail "prompted stored: $(query prompted)"
    else
        finish
        fail "the prompt never showed: $(head -c 2000 "$work/err")"
    fi

    echo "# [$installer] given names the prompt cannot take: shown whole, with the reason at once"
    local longest given
    longest=$(longest_name)
    given=$(repeat g 40)
    start 1 "Quillbay ZET" "DSN=$given"
    if window=$(find_window "$name_prompt"); then
        shoot "prompt-too-long"
        x key Return
        sleep 0.5
        find_window "$name_prompt" >/dev/null && ! x search --onlyvisible --name "$setup_dialog" \
            >/dev/null 2>&1 || fail "a name too long was taken"
        # The field holds all 40: less the bytes beyond the installer's limit, the name fits.
        click "$window" "${prompt_field[@]}"
        x key End
        for _ in $(seq $((40 - longest))); do x key BackSpace; done
        x key Return
        if window=$(find_window "$setup_dialog"); then
            click "$window" "${ok_button[@]}"
        else
            fail "no setup dialog after the name was shortened"
        fi
        finish
        expect_true "add under the shortened name"
        has_key "$(repeat g "$longest")" Driver || fail "not stored under the name left: $(cat "$ODBCINI")"
        ! grep -q "^\[g\{$((longest + 1)),\}\]" "$ODBCINI" || fail "stored under a longer name"
    else
        finish
        fail "the prompt never showed: $(head -c 2000 "$work/err")"
    fi
    # A name of two-byte letters: the installer counts bytes, and so does the prompt.
    start 1 "Quillbay ZET" "DSN=$(repeat ä 20)"
    if window=$(find_window "$name_prompt"); then
        shoot "prompt-letters"
        click "$window" "${prompt_field[@]}"
        x key End
        for _ in $(seq $((20 - longest / 2))); do x key BackSpace; done
        x key Return
        if window=$(find_window "$setup_dialog"); then
            click "$window" "${ok_button[@]}"
        else
            fail "no setup dialog after $((longest / 2)) letters"
        fi
        finish
        expect_true "add a name of two-byte letters"
        has_key "$(repeat ä $((longest / 2)))" Driver || fail "letters: $(cat "$ODBCINI")"
    else
        finish
        fail "the prompt never showed: $(head -c 2000 "$work/err")"
    fi
    # A given name that exists: the reason shows before anything is pressed (in the picture).
    start 1 "Quillbay ZET" DSN=typed
    if window=$(find_window "$name_prompt"); then
        shoot "prompt-taken"
        x key Escape
        finish
        expect_false "cancel the prompt" 16
    else
        finish
        fail "the prompt never showed for a taken name: $(head -c 2000 "$work/err")"
    fi
    # In German.
    (cd "$work" && exec env DISPLAY="$x_display" LC_ALL=C.UTF-8 LANGUAGE=de "${caller[@]}" --window 1 \
        "Quillbay ZET" "DSN=ODBC" >"$work/out" 2>"$work/err") &
    app_pid=$!
    if window=$(find_window "^Neue Quillbay-ZET-Datenquelle$"); then
        shoot "prompt-reserved-de"
        x key Escape
        finish
        expect_false "cancel the German prompt" 16
    else
        finish
        fail "no German prompt: $(head -c 2000 "$work/err")"
    fi

    echo "# [$installer] what fails without the user fails before the user types"
    # A system data source where this user cannot replace the system's file: said at once,
    # before the dialog (a dialog would wait for the timeout).
    # The system's folder belongs to another user (nobody), and the caller runs without root's
    # file-access override: it meets the folder's modes as any other user does, yet still
    # reaches a build tree that only root may enter (a clone in a mktemp -d folder).
    chown 65534:65534 "$work/sys"
    chmod 755 "$work/sys"
    call_without_override --window 5 "Quillbay ZET" DSN=sysdlg
    chown 0:0 "$work/sys"
    expect_false "a system data source as another user" 11
    grep -q "cannot write to $work/sys" <<<"$out" || fail "the message: $out"
    # The same where the system's file is a link to one not made yet in nobody's folder: the
    # file is replaced where the link leads, whose folder is the one to judge.
    mkdir -p "$work/nobodys"
    chown 65534:65534 "$work/nobodys"
    mv "$work/sys/odbc.ini" "$work/sys/odbc.ini.kept"
    ln -s "$work/nobodys/odbc.ini" "$work/sys/odbc.ini"
    call_without_override --window 4 "Quillbay ZET" DSN=linked
    rm "$work/sys/odbc.ini"
    mv "$work/sys/odbc.ini.kept" "$work/sys/odbc.ini"
    expect_false "a system data source linked into another user's folder" 11
    grep -q "cannot write to $work/nobodys" <<<"$out" || fail "the message: $out"

    echo "# [$installer] no dialog possible: refused at once"
    call --window 2 "Quillbay ZET" DSN=typed
    expect_false "no display" 11
    QT_QPA_PLATFORM=offscreen call --window 2 "Quillbay ZET" DSN=typed
    expect_false "the offscreen platform" 11
    DISPLAY=$x_display QT_QPA_PLATFORM=minimal call --window 2 "Quillbay ZET" DSN=typed
    expect_false "the minimal platform" 11
    # The setup library without the extension beside it.
    mkdir -p "$work/alone"
    # With the support library it links, found through $ORIGIN, but not the extension.
    cp "$setup_library" "$(dirname "$setup_library")/libqbsupp.so.1" "$work/alone/"
    DISPLAY=$x_display call --window --direct "$work/alone/$(basename "$setup_library")" 2 \
        "Quillbay ZET" DSN=typed
    expect_false "no extension beside the library" 11
    grep -q 'cannot load the setup extension' <<<"$out" || fail "the message: $out"
    # Add without a name: said before the prompt asks for one (which would wait for the timeout).
    DISPLAY=$x_display call --window --direct "$work/alone/$(basename "$setup_library")" 1 \
        "Quillbay ZET"
    expect_false "no extension, before the prompt" 11
    # An odbc.ini that is a device would keep the installer reading (or writing) for ever.
    ODBCINI=/dev/zero call 1 "Quillbay ZET" DSN=device schema_path=/srv/d
    expect_false "odbc.ini a device" 11
    grep -q '/dev/zero .*not a regular file' <<<"$out" || fail "the message: $out"
    # A user without a password entry or HOME, and no ODBCINI: iODBC names no file to write. It
    # may read and search what root may (the build tree may lie in a folder of root's alone),
    # and write nothing of root's.
    if [ "$installer" = iODBC ]; then
        local homeless
        homeless=$(mktemp -d)
        chmod 755 "$homeless"
        cp "$work/sys/odbcinst.ini" "$homeless/"
        chmod 644 "$homeless/odbcinst.ini"
        status=0
        out=$(cd "$homeless" && env -u HOME -u ODBCINI "ODBCINSTINI=$homeless/odbcinst.ini" \
            "SYSODBCINSTINI=$homeless/odbcinst.ini" "SYSODBCINI=$homeless/odbc.ini" timeout 20 \
            setpriv --reuid=4242 --regid=4242 --clear-groups --inh-caps=+dac_read_search \
            --ambient-caps=+dac_read_search -- "$iodbc_caller" 1 "Quillbay ZET" \
            DSN=homeless 2>"$work/err") || status=$?
        expect_false "a user with no home" 11
        grep -q 'names no odbc.ini file' <<<"$out" || fail "the message: $out"
        [ -z "$(ls -A "$homeless" | grep -v '^odbcinst.ini$')" ] ||
            fail "left in the caller's folder: $(ls -A "$homeless")"
        rm -rf "$homeless"
    fi
    # iODBC's reader loops for ever on a NUL byte anywhere in a file: refused at once, naming it.
    if [ "$installer" = iODBC ]; then
        printf '[nul]\nDriver = Quillbay ZET\nx = a\0b\n' >"$work/nul.ini"
        cp "$work/nul.ini" "$work/nul-before"
        ODBCINI=$work/nul.ini call 2 "Quillbay ZET" DSN=nul schema_path=/srv/n
        expect_false "a NUL byte in odbc.ini" 11
        grep -qF "$work/nul.ini holds a NUL byte at offset 33" <<<"$out" || fail "the message: $out"
        cmp -s "$work/nul-before" "$work/nul.ini" || fail "a file with a NUL byte was changed"
    fi

    echo "# [$installer] Remove with a window: no dialog"
    call --window 3 "Quillbay ZET" DSN=prompted
    expect_true "remove"
    ! query prompted >/dev/null || fail "prompted still there"
    ! grep -q prompted "$ODBCINI" || fail "a line of prompted stayed: $(cat "$ODBCINI")"
}

installers=(unixODBC)
[ -n "$iodbc_caller" ] && installers+=(iODBC)
for installer in "${installers[@]}"; do
    begin_round "$installer"
    without_window
    with_window
done

echo "$failures failed"
[ "$failures" = 0 ]
