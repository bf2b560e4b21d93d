#!/usr/bin/env bash
# Runs the shell blocks of the README and the guides as a reader would, in a throwaway prefix
# that stands in for /usr/local. The comment line before each block says whether it runs here:
#   <!-- docs-test: runs -->
#   <!-- docs-test: runs, builds the tree -->
#   <!-- docs-test: skipped, REASON -->
# A block without one of them fails, so that every new block gets a decision.
# Each block runs alone, as a reader who starts with it would run it: in a fresh copy of the
# tree, with a home, an ODBC folder and a temporary folder of its own, and an environment of
# PATH and HOME alone. Only the prefix carries over, as an install does. A block that uses a
# shell variable it does not set (one a block before it set, say) fails, skipped or not, and so
# does one that leaves a file in the tree.
# Usage: doc_blocks.sh SOURCE_DIR BUILD_DIR   the prefix is an install of BUILD_DIR, which is
#                                             also build/, and the blocks that build are left out
#        doc_blocks.sh SOURCE_DIR --building  the blocks that build and install the tree run too
set -euo pipefail
source_dir=$(cd "$1" && pwd)
building=false
[ "$2" = --building ] && building=true
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
if ! $building; then
    build_dir=$(cd "$2" && pwd)
    cmake --install "$build_dir" --prefix "$prefix" >/dev/null
fi

# A fresh tree for one block in DIR/tree, with DIR/home, DIR/odbc and DIR/tmp beside it: links
# to the sources, so that whatever a block writes stays in the throwaway folder, and build/ the
# build that was installed.
fresh_tree() {
    mkdir "$1" "$1/tree" "$1/home" "$1/odbc" "$1/tmp"
    for entry in "$source_dir"/* "$source_dir"/.[!.]*; do
        case $(basename "$entry") in build* | .git) continue ;; esac
        ln -s "$entry" "$1/tree/"
    done
    $building || ln -s "$build_dir" "$1/tree/build"
}

# The shell variables BLOCK uses but never sets, one a line: neither assigned (NAME=, export,
# for, read) nor one of the environment's own. Single-quoted text, comments and the bodies of
# quoted here-documents expand nothing.
unset_variables() {
    awk '
        BEGIN { split("HOME PATH PWD OLDPWD USER TMPDIR", known); for (i in known) set[known[i]] = 1 }
        heredoc != "" { if ($0 == heredoc) heredoc = ""; next }
        {
            line = $0
            if (match(line, /<<-?[ \t]*[\047"][A-Za-z_]+[\047"]/)) {
                heredoc = substr(line, RSTART, RLENGTH)
                sub(/^<<-?[ \t]*[\047"]/, "", heredoc); sub(/[\047"]$/, "", heredoc)
            }
            gsub(/\047[^\047]*\047/, "", line)
            sub(/(^|[ \t])#.*/, "", line)
            rest = line
            while (match(rest, /(^|[ \t;&|(])(export[ \t]+|local[ \t]+|readonly[ \t]+)?[A-Za-z_][A-Za-z0-9_]*=/)) {
                name = substr(rest, RSTART, RLENGTH - 1)
                sub(/^[ \t;&|(]/, "", name); sub(/^(export|local|readonly)[ \t]+/, "", name)
                set[name] = 1
                rest = substr(rest, RSTART + RLENGTH)
            }
            if (match(line, /(^|[ \t;])for[ \t]+[A-Za-z_][A-Za-z0-9_]*/)) {
                name = substr(line, RSTART, RLENGTH); sub(/.*for[ \t]+/, "", name); set[name] = 1
            }
            if (match(line, /(^|[ \t;|&])read([ \t]+-[A-Za-z]+)*([ \t]+[A-Za-z_][A-Za-z0-9_]*)+/)) {
                n = split(substr(line, RSTART, RLENGTH), words, /[ \t]+/)
                for (i = 1; i <= n; i++) if (words[i] ~ /^[A-Za-z_][A-Za-z0-9_]*$/ && words[i] != "read") set[words[i]] = 1
            }
            rest = line
            while (match(rest, /\$\{?[A-Za-z_][A-Za-z0-9_]*/)) {
                name = substr(rest, RSTART, RLENGTH); sub(/^\$\{?/, "", name)
                used[name] = 1
                rest = substr(rest, RSTART + RLENGTH)
            }
        }
        END { for (name in used) if (!(name in set)) print name }
    ' "$1" | sort
}

# Writes each block of FILE as block-N.sh into DIR, with its mark and line in block-N.info.
extract_blocks() {
    awk -v dir="$2" '
        /^```sh[[:space:]]*$/ && !inside {
            inside = 1; n++; out = dir "/block-" n ".sh"
            printf "%d\t%s\n", NR, mark > (dir "/block-" n ".info")
            printf "" > out
            next
        }
        /^```/ && inside { inside = 0; close(out); next }
        inside { print > out; next }
        /[^[:space:]]/ { mark = ($0 ~ /^<!-- docs-test: .*-->$/) ? $0 : "" }
    ' "$1"
}

failed=0
ran=0
skipped=0
runs=0
for doc in "$source_dir"/README.md "$source_dir"/CONTRIBUTING.md "$source_dir"/docs/*.md; do
    name=${doc#"$source_dir"/}
    blocks="$work/blocks/$name"
    mkdir -p "$blocks"
    extract_blocks "$doc" "$blocks"
    for info in "$blocks"/block-*.info; do
        [ -e "$info" ] || continue
        IFS=$'\t' read -r line mark <"$info"
        block=${info%.info}.sh
        unset_names=$(unset_variables "$block")
        if [ -n "$unset_names" ]; then
            echo "FAIL: $name:$line uses what it does not set: \$${unset_names//$'\n'/, \$}"
            failed=1
            continue
        fi
        if [ "$mark" = '<!-- docs-test: runs, builds the tree -->' ]; then
            if $building; then
                mark='<!-- docs-test: runs -->'
            else
                mark='<!-- docs-test: skipped, builds the tree (doc_blocks_building runs it) -->'
            fi
        fi
        case $mark in
        '<!-- docs-test: runs -->')
            sed -i "s|/usr/local|$prefix|g" "$block"
            runs=$((runs + 1))
            alone="$work/run-$runs"
            fresh_tree "$alone"
            before=$(cd "$alone/tree" && ls -A)
            if (cd "$alone/tree" &&
                env -i PATH="$prefix/bin:$PATH" HOME="$alone/home" TMPDIR="$alone/tmp" \
                    ODBCSYSINI="$alone/odbc" ODBCINI="$alone/odbc/odbc.ini" \
                    PKG_CONFIG_PATH="$prefix/lib/pkgconfig" CMAKE_PREFIX_PATH="$prefix" \
                    bash -euo pipefail "$block") >"$block.out" 2>&1; then
                left=$(cd "$alone/tree" && { comm -13 <(echo "$before") <(ls -A) | grep -v '^build' || true; })
                if [ -n "$left" ]; then
                    echo "FAIL: $name:$line leaves in the tree: ${left//$'\n'/, }"
                    failed=1
                else
                    echo "ran $name:$line"
                    ran=$((ran + 1))
                fi
            else
                echo "FAIL: $name:$line does not run as written:"
                sed 's/^/    /' "$block"
                echo "  its output:"
                sed 's/^/    /' "$block.out"
                failed=1
            fi
            ;;
        '<!-- docs-test: skipped, '*' -->')
            reason=${mark#'<!-- docs-test: skipped, '}
            echo "skipped $name:$line: ${reason%' -->'}"
            skipped=$((skipped + 1))
            ;;
        *)
            echo "FAIL: $name:$line: a sh block without a docs-test mark before it"
            failed=1
            ;;
        esac
    done
done
echo "$ran blocks ran, $skipped skipped"
[ "$ran" -gt 0 ] || { echo "FAIL: no block ran"; exit 1; }
exit "$failed"
