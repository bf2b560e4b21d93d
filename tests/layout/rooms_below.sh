#!/usr/bin/env bash
# The product's rooms from the bottom (CONTRIBUTING.md's Layout): a file includes from its own
# room and the rooms before it alone, so that the tree reads from the bottom up.
# Usage: rooms_below.sh SOURCE_DIR
set -euo pipefail
cd "$1"
rooms=(text_rules border_text os settings odbc/installer odbc/ini_file odbc/registry toolkit
       qbsupp host_side extension driver_setup dsn-setup)

# The rank of the room a path lies in, or nothing outside the rooms.
rank_of() {
    local path=$1 i best='' best_length=0
    for i in "${!rooms[@]}"; do
        if [[ $path == "${rooms[$i]}/"* ]] && [ "${#rooms[$i]}" -gt "$best_length" ]; then
            best=$i best_length=${#rooms[$i]}
        fi
    done
    echo "$best"
}

failures=0
while IFS= read -r file; do
    own=$(rank_of "$file")
    [ -n "$own" ] || continue
    while IFS= read -r included; do
        # A name alone is a file of the including folder (or a public header).
        [[ $included == */* ]] || continue
        target=$(rank_of "$included")
        if [ -n "$target" ] && [ "$target" -gt "$own" ]; then
            echo "FAIL: $file (${rooms[$own]}) includes $included (${rooms[$target]}, above it)"
            failures=$((failures + 1))
        fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find . \( -name '*.h' -o -name '*.c' -o -name '*.cpp' \) -not -path './build*' -printf '%P\n')
[ "$failures" -eq 0 ] && echo "every room includes from the rooms below it alone"
exit $((failures > 0))
