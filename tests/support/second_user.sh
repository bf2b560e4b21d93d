#!/usr/bin/env bash
# The second real user that tests act as, beside root: made with groupadd and useradd if it is
# missing (uid and gid 2002 where they are free), with a group of its own and no home. Prints
# its uid and gid; exits 77 when not run as root, which the tests that use it need all the same
# (to give it files, and to act as it).
set -u
name=qbzsecond
[ "$(id -u)" = 0 ] || exit 77
for _ in $(seq 100); do
    if entry=$(getent passwd "$name"); then
        IFS=: read -r _ _ uid gid _ <<<"$entry"
        echo "$uid $gid"
        exit 0
    fi
    # Tests run side by side, and groupadd and useradd fail while another one holds the files.
    if ! getent group "$name" >/dev/null; then
        gid=()
        getent group 2002 >/dev/null || gid=(-g 2002)
        groupadd "${gid[@]}" "$name" 2>/dev/null || sleep 0.1
        continue
    fi
    uid=()
    getent passwd 2002 >/dev/null || uid=(-u 2002)
    useradd -M -N -g "$name" -d /nonexistent -s /usr/sbin/nologin \
        -c "qbzetext tests' second user" "${uid[@]}" "$name" 2>/dev/null || sleep 0.1
done
exit 77
