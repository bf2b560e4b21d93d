#!/usr/bin/env bash
# The driver's setup library writing odbc.ini under faults, through both installers'
# SQLConfigDataSource (no window: the attributes are the settings). On a full file system every
# request fails with ODBC_ERROR_REQUEST_FAILED, a message naming the file, and the file byte for
# byte as it was; with room, a request changes its own data source and nothing else, also with
# many writers at once, dsn-setup --write among them. Beside a second real user (made with
# useradd, as root): its program rewriting its odbc.ini in place while root, without leases,
# writes it; a FIFO or links it put where root's lock file or odbc.ini is; and a folder whose
# default ACL lets it in.
# Usage: setup_library_faults.sh SETUP_LIBRARY DSN_SETUP UNIXODBC_CALLER [IODBC_CALLER]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
support=$(cd "$here/../support" && pwd)
source "$here/installer_callers.sh"
setup_library=$1
dsn_setup=$2
callers_from "${@:3}"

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

# The second user, and the folders it works in; without it (not root) those cases are skipped.
second_uid='' second_gid=''
if read -r second_uid second_gid < <("$support/second_user.sh"); then
    chmod 755 "$work"
    as_second=(setpriv "--reuid=$second_uid" "--regid=$second_gid" --clear-groups --)
fi

unset DISPLAY ODBCINSTINI SYSODBCINSTINI SYSODBCINI
driver_entry "$setup_library" >"$work/sys/odbcinst.ini"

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
    caller_for "$installer" "$work/sys" "SYSODBCINSTINI=$work/sys/odbcinst.ini"
}

# call REQUEST KEY=VALUE...; sets out and status. The caller runs under "${run_as[@]}" when set.
run_as=()
call() {
    status=0
    out=$(cd "$work" && timeout 20 "${run_as[@]}" "${caller[@]}" "$1" "Quillbay ZET" "${@:2}" \
        2>"$work/err") || status=$?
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

# A configure while another program rewrites the file in place and has only emptied it yet: the
# data source is there once it has written, not "no data source of that name".
while_another_program_rewrites() {
    echo "# [$installer] configure while another program rewrites odbc.ini in place"
    local file=$work/rewritten/odbc.ini pid
    mkdir -p "$work/rewritten"
    use_file "$file" user
    sources >"$work/rewritten/source"
    : >"$file"
    (cd "$work" && exec "${caller[@]}" 2 "Quillbay ZET" DSN=ds07 Description=meanwhile \
        >"$work/rewritten/out" 2>&1) &
    pid=$!
    sleep 1
    cat "$work/rewritten/source" >"$file"
    wait "$pid" || true
    ! grep -q '^FALSE 9 ' "$work/rewritten/out" ||
        fail "configure while the file was being rewritten: $(cat "$work/rewritten/out")"
}

# A configure of many entries reads them back in one parse of the file, not one parse an entry:
# counted in opens of the file.
reads_back_in_one_parse() {
    command -v strace >/dev/null || return 0
    echo "# [$installer] 200 entries read back in one parse"
    local file=$work/parses/odbc.ini opens i
    local -a entries=()
    mkdir -p "$work/parses"
    use_file "$file" user
    sources >"$file"
    for i in $(seq 200); do entries+=("entry$i=value $i"); done
    (cd "$work" && exec strace -f -qq -e trace=open,openat -o "$work/parses/trace" \
        "${caller[@]}" 2 "Quillbay ZET" DSN=ds07 "${entries[@]}" >"$work/parses/out" 2>&1)
    [ "$(cat "$work/parses/out")" = TRUE ] || fail "200 entries: $(cat "$work/parses/out")"
    opens=$(grep -c "\"$file\"" "$work/parses/trace" || true)
    [ "$opens" -le 40 ] || fail "200 entries: odbc.ini was opened $opens times"
    # unixODBC's reader parses the file once before the change (the name's existence and the
    # stored settings) and once after: it opens it O_RDONLY, and each SQLGetPrivateProfileString
    # call also O_APPEND.
    [ "$installer" = unixODBC ] || return 0
    sources >"$file"
    (cd "$work" && exec strace -f -qq -e trace=open,openat -o "$work/parses/trace" \
        "${caller[@]}" 2 "Quillbay ZET" DSN=ds07 schema_path=/srv/once >"$work/parses/out" 2>&1)
    [ "$(cat "$work/parses/out")" = TRUE ] || fail "one entry: $(cat "$work/parses/out")"
    opens=$(grep -c -E "\"$file\", (O_RDONLY\)|O_WRONLY\|O_CREAT\|O_APPEND)" \
        "$work/parses/trace" || true)
    [ "$opens" -le 2 ] || fail "a configure: the installer opened odbc.ini $opens times"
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

# Whether a process other than this shell has the file open, checking every 10 ms for at most
# 20 s; lock_fd, this shell's own descriptor of it, is closed while find looks.
opened_elsewhere() {
    local file=$1 holders _
    for _ in $(seq 2000); do
        holders=$({ find /proc/[0-9]*/fd -maxdepth 1 -lname "$file" 2>/dev/null || true; } {lock_fd}<&-)
        grep -v "^/proc/$$/" <<<"$holders" | grep -q . && return 0
        sleep 0.01
    done
    return 1
}

# Root without CAP_LEASE (as in a container that does not grant it) adds a data source to the
# second user's odbc.ini while that user's program rewrites it in place, as unixODBC's writer
# does: it truncates the file just as the request is let have its lock, and writes it after a
# pause. No lease tells whether that program is through; nothing of it may be lost.
without_leases_beside_an_in_place_writer() {
    echo "# [$installer] root without CAP_LEASE beside the second user's in-place writer"
    local folder=$work/leaseless file=$work/leaseless/odbc.ini pause pid line
    for pause in 0.08 1; do
        rm -rf "$folder"
        mkdir -p "$folder"
        use_file "$file" user
        sources >"$file"
        { sources; printf '\n[theirs]\nk = 1\n'; } >"$folder/theirs"
        chown "$second_uid:$second_gid" "$file"
        : >"$file.lock"
        # Held shared, the lock makes the request's write wait.
        exec {lock_fd}<"$file.lock"
        flock -s "$lock_fd"
        (
            exec {lock_fd}<&-
            cd "$work" && exec setpriv --bounding-set=-lease --inh-caps=-lease -- timeout 20 \
                "${caller[@]}" 1 "Quillbay ZET" DSN=added schema_path=/srv/added >"$folder/out" 2>&1
        ) &
        pid=$!
        opened_elsewhere "$file.lock" || fail "pause $pause: the request never waits for the lock"
        coproc in_place {
            exec {lock_fd}<&-
            # shellcheck disable=SC2016 # for sh to expand
            exec "${as_second[@]}" sh -c 'exec 3>"$0" && echo truncated && read -r go && cat "$1" >&3' \
                "$file" "$folder/theirs"
        }
        line=
        read -r line <&"${in_place[0]}" || true
        [ "$line" = truncated ] || fail "pause $pause: the in-place writer did not start: $line"
        flock -u "$lock_fd"
        exec {lock_fd}<&-
        sleep "$pause"
        echo go >&"${in_place[1]}" || true
        # shellcheck disable=SC2154 # set by coproc
        wait "$in_place_PID" || fail "pause $pause: the in-place writer failed"
        wait "$pid" || true
        [ "$(cat "$folder/out")" = TRUE ] || fail "pause $pause: $(cat "$folder/out")"
        [ "$(grep -c '^\[ds' "$file")" = 35 ] && grep -q '^\[theirs\]$' "$file" ||
            fail "pause $pause: the other program's data sources are lost: $(head -c 300 "$file")"
        grep -q '^schema_path=/srv/added$' "$file" || fail "pause $pause: the request's section is lost"
        [ "$(stat -c %u "$file")" = "$second_uid" ] || fail "pause $pause: the owner changed"
    done
}

# A FIFO of the second user's (for root without its file access override, which it would hang),
# or its link, where the lock file goes in a sticky folder: refused at once, naming the lock
# file; nothing made or opened where the link leads, the file as it was.
no_lock_file_but_a_regular_one() {
    echo "# [$installer] the second user's FIFO or link as the lock file"
    local folder=$work/sticky file=$work/sticky/odbc.ini kind refusal
    local -a plant
    for kind in fifo "link to nothing" "link to a file"; do
        rm -rf "$folder" "$work/roots"
        mkdir -p "$folder" "$work/roots"
        chmod 1777 "$folder"
        use_file "$file" user
        sources >"$file"
        cp "$file" "$work/before"
        echo kept >"$work/roots/file"
        run_as=()
        refusal="the lock file $file.lock is a symbolic link, which is not followed"
        case $kind in
        fifo)
            plant=(mkfifo -m 0444 "$file.lock")
            # shellcheck disable=SC2054 # setpriv's lists
            run_as=(setpriv --inh-caps=-dac_override,-dac_read_search
                --bounding-set=-dac_override,-dac_read_search --)
            refusal="the lock file $file.lock is a FIFO, not a regular file"
            ;;
        "link to nothing") plant=(ln -s "$work/roots/made" "$file.lock") ;;
        *) plant=(ln -s "$work/roots/file" "$file.lock") ;;
        esac
        "${as_second[@]}" "${plant[@]}"
        call 2 DSN=ds07 Description=changed
        run_as=()
        [ "$status" = 1 ] && [[ "$out" == "FALSE 11 "* ]] || fail "$kind: exit $status, '$out'"
        grep -qF "$refusal" <<<"$out" || fail "$kind: not refused as it should be: $out"
        cmp -s "$work/before" "$file" || fail "$kind: the file changed"
        [ ! -e "$work/roots/made" ] || fail "$kind: the link's target was made"
        [ "$(cat "$work/roots/file")" = kept ] || fail "$kind: the link's target changed"
    done
}

# The folder's default ACL lets the second user in; odbc.ini, at 640 without an ACL, does not,
# and does not after a request either.
default_acl_of_the_folder() {
    echo "# [$installer] a folder whose default ACL lets the second user in"
    local folder=$work/acl file=$work/acl/odbc.ini
    rm -rf "$folder"
    mkdir -p "$folder"
    setfacl -d -m "u:$second_uid:rw" "$folder"
    use_file "$file" user
    sources >"$file"
    setfacl -b "$file"
    chmod 640 "$file"
    call 2 DSN=ds07 Description=changed
    [ "$out" = TRUE ] || fail "configure: $out $(head -c 300 "$work/err")"
    [ "$(stat -c %a "$file")" = 640 ] || fail "the mode is $(stat -c %a "$file")"
    ! getfacl -cp "$file" 2>/dev/null | grep -qE '^(user|group):[^:]' ||
        fail "the file has an ACL: $(getfacl -cp "$file" | tr '\n' ' ')"
    ! "${as_second[@]}" cat "$file" >/dev/null 2>&1 || fail "the second user can read the file"
}

# odbc.ini as a link the second user made in a folder others may write to (sticky, or its
# group's): root's request follows it neither to root's own file nor to one it would make.
links_another_user_made() {
    echo "# [$installer] links of the second user's as odbc.ini"
    local folder=$work/planted link=$work/planted/odbc.ini mode target
    for mode in 1777 2775; do
        for target in odbc.ini made.ini; do
            rm -rf "$folder" "$work/roots"
            mkdir -p "$folder" "$work/roots"
            chgrp "$second_gid" "$folder"
            chmod "$mode" "$folder"
            sources >"$work/roots/odbc.ini"
            cp "$work/roots/odbc.ini" "$work/before"
            "${as_second[@]}" ln -s "$work/roots/$target" "$link"
            use_file "$link" user
            # Add, and a configure, whose existence check would read through the link.
            for request in "1 DSN=planted schema_path=/srv/planted" "2 DSN=ds01 schema_path=/x"; do
                # shellcheck disable=SC2086
                call $request
                [ "$status" = 1 ] && [[ "$out" == "FALSE 11 "* ]] ||
                    fail "folder $mode, link to $target, $request: exit $status, '$out'"
                grep -qF "$link is a symbolic link that another user (uid $second_uid) made in $folder" \
                    <<<"$out" || fail "folder $mode, link to $target, $request: not refused: $out"
                cmp -s "$work/before" "$work/roots/odbc.ini" || fail "folder $mode: root's file changed"
                [ ! -e "$work/roots/made.ini" ] || fail "folder $mode, $request: the link's target was made"
            done
        done
    done
}

installers=(unixODBC)
[ -n "$iodbc_caller" ] && installers+=(iODBC)
for each in "${installers[@]}"; do
    use_installer "$each"
    [ -n "$can_fill" ] && on_a_full_disk
    with_room
    where_it_writes
    killed_at_any_moment
    while_another_program_rewrites
    reads_back_in_one_parse
    without_permission
    beside_each_other
    if [ -n "$second_uid" ]; then
        without_leases_beside_an_in_place_writer
        no_lock_file_but_a_regular_one
        command -v setfacl >/dev/null && default_acl_of_the_folder
        links_another_user_made
    fi
done

echo "$failures failed"
[ "$failures" = 0 ] || exit 1
if [ -z "$can_fill" ]; then
    echo "SKIP: the full file system: cannot mount a small tmpfs here (needs root)"
    exit 77
fi
if [ -z "$second_uid" ]; then
    echo "SKIP: a second user: cannot make one here (needs root)"
    exit 77
fi
if ! command -v setfacl >/dev/null; then
    echo "SKIP: a folder's default ACL: setfacl is missing"
    exit 77
fi
