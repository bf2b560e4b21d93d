#!/usr/bin/env bash
# The README's minimal host refuses a library it cannot use, with the loader's message and
# status 2, before any call: a file that is not there, and a library without the two exports.
# Usage: minimal_host_refusals.sh MINIMAL_HOST LIBRARY_WITHOUT_THE_EXPORTS
set -uo pipefail
host=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
while IFS='|' read -r what library message; do
    "$host" "$library" >"$work/out" 2>"$work/err"
    status=$?
    if [ "$status" != 2 ] || ! grep -q "$message" "$work/err" || [ -s "$work/out" ]; then
        echo "FAIL: $what: status $status, output '$(cat "$work/out")', message '$(cat "$work/err")'"
        failed=1
    else
        echo "ok: $what"
    fi
done <<CASES
no such file|$work/missing.so|cannot open shared object file
no exports|$2|undefined symbol
CASES
exit "$failed"
