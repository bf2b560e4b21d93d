#!/usr/bin/env bash
# The driver's setup library writing odbc.ini under faults, through both installers'
# SQLConfigDataSource (no window: the attributes are the settings). On a full file system every
# request fails with ODBC_ERROR_REQUEST_FAILED, a message naming the file, and the file byte for
# byte as it was; with room, a request changes its own data source and nothing else, also with
# many writers at once, dsn-setup --write among them.
# Usage: setup_library_faults.sh SETUP_LIBRARY DSN_SETUP UNIXODBC_CALLER [IODBC_CALLER]
set -euo pipefail
setup_library=$1
dsn_setup=$2
unixodbc_caller=$3
iodbc_caller=${4:-}

work=$(mktemp -d)
full=$work/full
cleanup() {
    umount "$full" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$full" "$work/sys" "$work/runtime"
chmod 700 "$work/runtime"
export HOME=$work XDG_RUNTIME_DIR=$work/runtime
# A file system of its own that can be filled: needs root and a kernel that lets us mount.
# Without it the other cases still run, and the test counts as skipped.
can_fill=yes
mount -t tmpfs -o size=64k tmpfs "$full" 2>/dev/null || can_fill=

unset DISPLAY ODBCINSTINI SYSODBCINSTINI SYSODBCINI
cat >"$work/sys/odbcinst.ini" <<EOF
[ODBC Drivers]
Quillbay ZET = Installed

[Quillbay ZET]
Driver = /usr/lib/nonexistent/libzetodbc.so
Setup = $setup_library
EOF

failures=0
fail() { echo "FAIL [$installer]: $*"; failures=$((failures + 1)); }

# 35 data sources of about 180 bytes each, listed in [ODBC Data Sources]; one left out with
# SKIP. Written as iODBC writes (aligned "="), with a comment unixODBC's writer would drop.
sources() {
    local skip=${1:-} n
    echo "; data sources of the accounts team"
    echo "[ODBC Data Sources]"
    for n in $(seq -w 1 35); do
        [ "ds$n" = "$skip" ] || echo "ds$n = Quillbay ZET"
    done
    for n in $(seq -w 1 35); do
        [ "ds$n" = "$skip" ] && continue
        printf '\n[ds%s]\nDriver      = /usr/lib/nonexistent/libzetodbc.so\n' "$n"
        printf 'Description = data source %s of the accounts team\n' "$n"
        printf 'schema_path = /srv/zet/%s/schema\ndata_path   = /srv/zet/%s/data\n' "$n" "$n"
        # The first twelve hold every setting, as the dialog stores them; dsn-setup writes the
        # others' (beside_each_other).
        [ "$n" -le 12 ] || continue
        printf 'sort_path = /var/tmp\nrs_path = /var/tmp\nblob_path = /var/tmp\n'
        printf 'sort_mem_size = 64\nrs_mem_size = 1024\n'
        printf 'SQITARGET1 = SCHEMA_PATH=/srv/zet/%s/schema;DATA_PATH=/srv/zet/%s/data;\n' "$n" "$n"
        printf 'SQIDRIVER1 = zetodbc_sqi.dll\nSQICOUNT = 1\n'
    done
}

use_installer() {
    installer=$1
    case $installer in
    unixODBC)
        caller=("$unixodbc_caller")
        ;;
    iODBC)
        caller=(env "ODBCINSTINI=$work/sys/odbcinst.ini" "SYSODBCINSTINI=$work/sys/odbcinst.ini"
                "$iodbc_caller")
        ;;
    esac
}

# call REQUEST KEY=VALUE...; sets out and status.
call() {
    status=0
    out=$(cd "$work" && timeout 20 "${caller[@]}" "$1" "Quillbay ZET" "${@:2}" 2>"$work/err") ||
        status=$?
}

# Points the user's (or, with "system", the system's) odbc.ini of either installer at file.
use_file() {
    local file=$1 scope=$2
    if [ "$scope" = system ]; then
        export ODBCINI=$work/user-unused.ini ODBCSYSINI=${file%/*} SYSODBCINI=$file
    else
        export ODBCINI=$file ODBCSYSINI=$work/sys SYSODBCINI=$work/sys/odbc.ini
    fi
}

on_a_full_disk() {
    echo "# [$installer] a full file system: nothing changes, the error names the file"
    # REQUEST (user; system is REQUEST + 3) and attributes.
    local -a cases=(
        "2|DSN=ds07 schema_path=/srv/new/schema Description=changed"
        "1|DSN=ds36 schema_path=/srv/new"
        "1|DSN=ds07 schema_path=/srv/replaced"
        "3|DSN=ds07"
    )
    local scope entry request attributes
    for scope in user system; do
        rm -rf "${full:?}"/*
        sources >"$full/odbc.ini"
        cp "$full/odbc.ini" "$work/before"
        # unixODBC looks for odbcinst.ini beside the system's odbc.ini.
        cp "$work/sys/odbcinst.ini" "$full/"
        use_file "$full/odbc.ini" "$scope"
        # The folder holds the file and its lock; the rest of the space goes to a filler.
        : >"$full/odbc.ini.lock"
        dd if=/dev/zero of="$full/filler" bs=1k 2>/dev/null || true
        for entry in "${cases[@]}"; do
            IFS='|' read -r request attributes <<<"$entry"
            [ "$scope" = system ] && request=$((request + 3))
            # shellcheck disable=SC2086
            call "$request" $attributes
            [ "$status" = 1 ] && [[ "$out" == "FALSE 11 "* ]] ||
                fail "$scope request $request $attributes: exit $status, '$out' $(head -c 300 "$work/err")"
            grep -qF "$full/odbc.ini" <<<"$out" || fail "$scope request $request: no file named: $out"
            cmp -s "$work/before" "$full/odbc.ini" ||
                fail "$scope request $request changed the file: $(diff "$work/before" "$full/odbc.ini" | head -20)"
        done
    done
    rm -rf "${full:?}"/*
}

with_room() {
    echo "# [$installer] with room: each request changes its own data source alone"
    local file=$work/room/odbc.ini
    mkdir -p "$work/room"
    use_file "$file" user
    sources >"$file"
    call 2 DSN=ds07 Description=changed new_entry=1
    [ "$out" = TRUE ] || fail "configure: $out $(head -c 300 "$work/err")"
    sources | sed -e '/^\[ds07\]/,/^$/s/^Description = .*/Description = changed/' \
        -e '/^\[ds07\]/,/^$/s|^SQICOUNT = .*|&\nnew_entry=1|' >"$work/expected"
    diff "$work/expected" "$file" >/dev/null || fail "configure: $(diff "$work/expected" "$file")"

    call 3 DSN=ds07
    [ "$out" = TRUE ] || fail "remove: $out $(head -c 300 "$work/err")"
    sources ds07 >"$work/expected"
    diff "$work/expected" "$file" >/dev/null || fail "remove: $(diff "$work/expected" "$file")"

    # Add writes the section afresh, with a new data source's settings where none is given;
    # iODBC lists it in [ODBC Data Sources], unixODBC does not.
    call 1 DSN=ds07 schema_path=/srv/added
    [ "$out" = TRUE ] || fail "add: $out $(head -c 300 "$work/err")"
    local expected_driver="Quillbay ZET" working_path=/tmp
    [ "$installer" = iODBC ] && expected_driver=/usr/lib/nonexistent/libzetodbc.so
    [ -n "${TMPDIR:-}" ] && [ -d "$TMPDIR" ] && working_path=$TMPDIR
    {
        sources ds07
        printf '\n[ds07]\nDriver=%s\nschema_path=/srv/added\ndata_path=%s\n' \
            "$expected_driver" "$work"
        printf 'sort_path=%s\nrs_path=%s\nblob_path=%s\n' "$working_path" "$working_path" \
            "$working_path"
        printf 'sort_mem_size=4\nrs_mem_size=512\nSQITARGET1=SCHEMA_PATH=/srv/added;DATA_PATH=%s;\n' \
            "$work"
        printf 'SQIDRIVER1=zetodbc_sqi.dll\nSQICOUNT=1\n'
    } >"$work/expected"
    [ "$installer" = iODBC ] && sed -i 's/^ds35 = Quillbay ZET$/&\nds07=Quillbay ZET/' "$work/expected"
    diff "$work/expected" "$file" >/dev/null || fail "add: $(diff "$work/expected" "$file")"
}

# Where a request writes, as the installer that called finds its file; each case starts from no
# odbc.ini at all. (unixODBC's user file without $ODBCINI lies in the password entry's home,
# which a test must not touch.)
where_it_writes() {
    echo "# [$installer] the file each installer writes"
    # INSTALLER|REQUEST|ODBCINI|SYSTEM FILE (SYSODBCINI, or ODBCSYSINI's odbc.ini)|WRITTEN
    local -a cases=(
        "both|1|new/user.ini|sys/odbc.ini|new/user.ini"
        "both|4|new/user.ini|newsys/odbc.ini|newsys/odbc.ini"
        "iODBC|1||sys/odbc.ini|home/.odbc.ini"
        "iODBC|1|missing/user.ini|sys/odbc.ini|home/.odbc.ini"
    )
    local entry which request user system written place
    for entry in "${cases[@]}"; do
        IFS='|' read -r which request user system written <<<"$entry"
        [ "$which" = both ] || [ "$which" = "$installer" ] || continue
        rm -rf "$work/where"
        mkdir -p "$work/where/new" "$work/where/newsys" "$work/where/home" "$work/where/sys"
        cp "$work/sys/odbcinst.ini" "$work/where/sys/"
        cp "$work/sys/odbcinst.ini" "$work/where/newsys/"
        ( # HOME and the variables for this case alone.
            export HOME=$work/where/home SYSODBCINI=$work/where/$system
            export ODBCSYSINI=$work/where/${system%/*}
            if [ -n "$user" ]; then export ODBCINI=$work/where/$user; else unset ODBCINI; fi
            call "$request" DSN=where x=1
            [ "$out" = TRUE ] || { fail "$request with ODBCINI=$user, $system: $out"; exit 1; }
        ) || failures=$((failures + 1))
        for place in "$work"/where/*/*.ini "$work"/where/home/.odbc.ini; do
            [ -e "$place" ] && grep -q '^\[where\]' "$place" || continue
            [ "$place" = "$work/where/$written" ] || fail "$request with ODBCINI=$user: written to $place"
        done
        grep -q '^\[where\]' "$work/where/$written" 2>/dev/null ||
            fail "$request with ODBCINI=$user, $system: nothing in $written"
    done
}

# Requests killed at random moments up to about a request's whole run (the pause is drawn from
# that span): the file always holds every data source whole, the one configured with one of the
# values it was given.
killed_at_any_moment() {
    echo "# [$installer] 40 requests killed at random moments"
    local file=$work/killed/odbc.ini i pid
    mkdir -p "$work/killed"
    use_file "$file" user
    sources >"$file"
    same_but_ds07() { sed '/^\[ds07\]/,/^$/s/^Description = .*/Description = (any)/' "$1"; }
    same_but_ds07 "$file" >"$work/expected"
    for i in $(seq 40); do
        (cd "$work" && exec "${caller[@]}" 2 "Quillbay ZET" DSN=ds07 "Description=value $i" \
            >/dev/null 2>&1) &
        pid=$!
        sleep "$(printf '0.%03d' $((RANDOM % 30)))"
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        same_but_ds07 "$file" | cmp -s - "$work/expected" ||
            { fail "killed request $i left: $(same_but_ds07 "$file" | diff "$work/expected" - | head)"; break; }
        sed -n '/^\[ds07\]/,/^$/p' "$file" |
            grep -qE '^Description = (data source 07 of the accounts team|value [0-9]+)$' ||
            { fail "killed request $i left ds07 without its value"; break; }
    done
}

# Files the caller may not write, with root's permission override dropped: the request fails,
# the file stays. unixODBC refuses a file it cannot open for writing itself, before the setup
# library is called (FALSE 1); any error of ours names the file.
without_permission() {
    echo "# [$installer] no permission"
    local folder=$work/locked file=$work/locked/odbc.ini kind
    for kind in "a file nobody may write" "a folder nobody may write"; do
        rm -rf "$folder"
        mkdir -p "$folder"
        use_file "$file" user
        sources >"$file"
        cp "$file" "$work/before"
        if [ "$kind" = "a file nobody may write" ]; then chmod 444 "$file"; else chmod 555 "$folder"; fi
        status=0
        out=$(cd "$work" && setpriv --inh-caps=-dac_override,-dac_read_search \
            --bounding-set=-dac_override,-dac_read_search "${caller[@]}" 2 "Quillbay ZET" \
            DSN=ds07 Description=changed 2>"$work/err") || status=$?
        chmod 755 "$folder"
        [ "$status" = 1 ] && [[ "$out" == FALSE* ]] || fail "$kind: exit $status, '$out'"
        [[ "$out" != "FALSE 11 "* ]] || grep -qF "$file" <<<"$out" || fail "$kind: no file named: $out"
        cmp -s "$work/before" "$file" || fail "$kind: the file changed"
    done
}

# Writers at once, each on a data source of its own: none may lose another's change. Twelve
# requests through the installer, and six dsn-setup --write (with OK pressed) on the same file.
beside_each_other() {
    echo "# [$installer] 18 writers at once, 6 of them dsn-setup"
    local file=$work/busy/odbc.ini n
    mkdir -p "$work/busy"
    use_file "$file" user
    sources >"$file"
    local -a pids=()
    for n in $(seq -w 1 18); do
        if [ "$n" -le 12 ]; then
            (cd "$work" && timeout 60 "${caller[@]}" 2 "Quillbay ZET" "DSN=ds$n" "writer=$n" \
                >"$work/busy/out$n" 2>&1) &
        else
            (cd "$work" && timeout 60 "$dsn_setup" --dsn "ds$n" --write --accept --offscreen \
                >"$work/busy/out$n" 2>&1) &
        fi
        pids+=($!)
    done
    for n in "${pids[@]}"; do wait "$n" || true; done
    for n in $(seq -w 1 18); do
        local section
        section=$(sed -n "/^\[ds$n\]/,/^\$/p" "$file")
        if [ "$n" -le 12 ]; then
            [ "$(cat "$work/busy/out$n")" = TRUE ] || fail "writer $n: $(cat "$work/busy/out$n")"
            [ "$(grep -c "^writer=$n\$" <<<"$section")" = 1 ] || fail "writer $n's entry is lost"
        else
            grep -qx 'SQICOUNT=1' "$work/busy/out$n" || fail "dsn-setup $n: $(cat "$work/busy/out$n")"
            [ "$(grep -c '^SQICOUNT=1$' <<<"$section")" = 1 ] || fail "dsn-setup $n's entries are lost"
        fi
        grep -q '^Description = data source' <<<"$section" || fail "ds$n lost its own entries"
    done
    [ "$(grep -c '^\[ds' "$file")" = 35 ] || fail "data sources lost: $(grep -c '^\[ds' "$file") left"
}

installers=(unixODBC)
[ -n "$iodbc_caller" ] && installers+=(iODBC)
for each in "${installers[@]}"; do
    use_installer "$each"
    [ -n "$can_fill" ] && on_a_full_disk
    with_room
    where_it_writes
    killed_at_any_moment
    without_permission
    beside_each_other
done

echo "$failures failed"
[ "$failures" = 0 ] || exit 1
if [ -z "$can_fill" ]; then
    echo "SKIP: the full file system: cannot mount a small tmpfs here (needs root)"
    exit 77
fi
