#!/usr/bin/env bash
# Runs the shell blocks of the README and the guides as a reader would, in a throwaway prefix
# that stands in for /usr/local. The comment line before each block says whether it runs here:
#   <!-- docs-test: runs -->
#   <!-- docs-test: runs, builds the tree -->
#   <!-- docs-test: skipped, REASON -->
# A block without one of them fails, so that every new block gets a decision.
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

# The blocks name paths from the top of the tree: a tree of links to the sources, where whatever
# a block writes stays in the throwaway folder, and build/ is the build that was installed.
tree="$work/tree"
mkdir "$tree" "$work/home" "$work/odbc"
for entry in "$source_dir"/* "$source_dir"/.[!.]*; do
    case $(basename "$entry") in build* | .git) continue ;; esac
    ln -s "$entry" "$tree/"
done
if ! $building; then
    build_dir=$(cd "$2" && pwd)
    cmake --install "$build_dir" --prefix "$prefix" >/dev/null
    ln -s "$build_dir" "$tree/build"
fi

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
for doc in "$source_dir"/README.md "$source_dir"/CONTRIBUTING.md "$source_dir"/docs/*.md; do
    name=${doc#"$source_dir"/}
    blocks="$work/blocks/$name"
    mkdir -p "$blocks"
    extract_blocks "$doc" "$blocks"
    for info in "$blocks"/block-*.info; do
        [ -e "$info" ] || continue
        IFS=$'\t' read -r line mark <"$info"
        block=${info%.info}.sh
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
            if (cd "$tree" &&
                env HOME="$work/home" ODBCSYSINI="$work/odbc" ODBCINI="$work/odbc/odbc.ini" \
                    PATH="$prefix/bin:$PATH" PKG_CONFIG_PATH="$prefix/lib/pkgconfig" \
                    bash -euo pipefail "$block") >"$block.out" 2>&1; then
                echo "ran $name:$line"
                ran=$((ran + 1))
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
