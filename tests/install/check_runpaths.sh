#!/usr/bin/env bash
# Reads the RUNPATH and RPATH of every ELF file below the folders given and fails on an entry
# that makes the loader search somewhere a user may plant a library: an empty entry or a
# relative one (both resolve against the current directory). With --installed, entries must
# also stay inside the installation ($ORIGIN-relative): an absolute one points into the build.
# Usage: check_runpaths.sh [--installed] FOLDER...
set -euo pipefail
installed=no
if [ "${1:-}" = --installed ]; then
    installed=yes
    shift
fi
[ $# -gt 0 ] || { echo "usage: $0 [--installed] FOLDER..."; exit 2; }

checked=0
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

while IFS= read -r -d '' file; do
    [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
    checked=$((checked + 1))
    dynamic=$(readelf -d "$file" 2>/dev/null) || { fail "readelf cannot read $file"; continue; }
    while IFS= read -r line; do
        kind=$(sed -E 's/.*\((RUNPATH|RPATH)\).*/\1/' <<<"$line")
        value=$(sed -E 's/.*: \[(.*)\]$/\1/' <<<"$line")
        # The ":" added keeps an empty last entry, which splitting alone would drop.
        IFS=: read -r -a entries <<<"$value:"
        for entry in "${entries[@]}"; do
            case "$entry" in
            '') fail "$file: empty $kind entry in [$value]" ;;
            '$ORIGIN' | '$ORIGIN/'* | '${ORIGIN}' | '${ORIGIN}/'*) ;;
            /*) [ "$installed" = no ] || fail "$file: $kind leaves the installation: $entry" ;;
            *) fail "$file: relative $kind entry '$entry'" ;;
            esac
        done
    done < <(grep -E '\((RUNPATH|RPATH)\)' <<<"$dynamic" || true)
done < <(find "$@" -type f -print0)

[ "$checked" -gt 0 ] || fail "no ELF file below $*"
echo "# $checked ELF files read"
[ "$failures" = 0 ] || { echo "$failures bad search path entries"; exit 1; }
echo "no empty, relative or stray search path entry"
