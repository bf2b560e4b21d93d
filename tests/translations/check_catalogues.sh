#!/usr/bin/env bash
# Every text that the sources hand to tr() has a finished entry in every catalogue, and no
# catalogue keeps an entry for a text the sources no longer have. lupdate runs on copies, so the
# catalogues in the tree stay as they are.
#   check_catalogues.sh LUPDATE SOURCE_DIR
set -euo pipefail
lupdate=$1
source_dir=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The setup library's prompt has catalogues of its own, in translations/setup/.
catalogues=("$source_dir"/translations/qbzetext_*.ts "$source_dir"/translations/setup/qbzetext_*.ts)
[ -e "${catalogues[0]}" ] || { echo "no catalogue in $source_dir/translations"; exit 1; }

status=0
for catalogue in "${catalogues[@]}"; do
    sources="$source_dir/extension"
    [ "$(basename "$(dirname "$catalogue")")" = setup ] && sources="$source_dir/driver_setup"
    copy="$work/$(basename "$sources")-$(basename "$catalogue")"
    cp "$catalogue" "$copy"
    "$lupdate" -silent -locations none "$sources" -ts "$copy" >"$work/lupdate.log" 2>&1 || {
        cat "$work/lupdate.log"
        exit 1
    }
    # lupdate marks a new or untranslated text "unfinished" and a dropped one "vanished" or
    # "obsolete"; an empty translation would blank the text. Print the source of each.
    stale=$(awk '
        /<source>/ { source = $0; sub(/.*<source>/, "", source); sub(/<\/source>.*/, "", source) }
        /<translation[^>]*type="(unfinished|vanished|obsolete)"/ {
            match($0, /type="[a-z]+"/)
            print "  " substr($0, RSTART + 6, RLENGTH - 7) ": \"" source "\""
        }
        /<translation><\/translation>/ { print "  empty: \"" source "\"" }' "$copy")
    if [ -n "$stale" ]; then
        echo "$(basename "$catalogue") does not match the sources:"
        echo "$stale"
        status=1
    fi
done
exit $status
