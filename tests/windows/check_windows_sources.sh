#!/usr/bin/env bash
# Compiles every Windows-only source with the mingw-w64 cross compiler and the Windows headers,
# without Qt, links them into qbzetext.dll through the module-definition file, and checks the
# DLL's export table: DllMain 1, complete_info 2, config_name 3, under the module qbzetext.dll.
# The Windows-only sources are the ones CMake lists (SOURCE_LIST, windows_sources.txt in the
# build tree, one path from SOURCE_DIR a line), so that a *_win.cpp in the tree but not in the
# list fails the check instead of going unchecked.
# With OUT_DIR, the DLLs and the objects are left there (for the run under Wine).
# Usage: check_windows_sources.sh SOURCE_DIR SOURCE_LIST [OUT_DIR]
set -euo pipefail
source_dir=$(cd "$1" && pwd)
source_list=$2
out_dir=${3:-}
cxx=x86_64-w64-mingw32-g++
objdump=x86_64-w64-mingw32-objdump
for tool in "$cxx" "$objdump"; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done
work=$(mktemp -d)
trap "rm -rf \"$work\"" EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

flags=(-std=c++17 -Wall -Wextra -Werror -I"$source_dir/src" -I"$source_dir/include"
       -I"$source_dir/qbsupp/include" -I"$source_dir/text_rules")
mapfile -t listed <"$source_list"
windows_sources=()
def=
for source in "${listed[@]}"; do
    case $source in
    *.cpp) windows_sources+=("$source") ;;
    *.def) def=$source_dir/$source ;;
    esac
done
if [ "${#windows_sources[@]}" = 0 ] || [ -z "$def" ]; then
    echo "FAIL: $source_list lists no Windows sources or no .def"
    exit 1
fi
# Portable sources that the Windows build compiles as they are, Qt-free too.
portable_sources=(
    src/entry/exports.cpp
    src/entry/config_name.cpp
    src/entry/per_call_state.cpp
    src/platform/odbc_installer.cpp
    src/platform/shared_library.cpp
)

echo "# every *_win.cpp of the tree is among CMake's Windows sources"
while IFS= read -r found; do
    printf '%s\n' "${windows_sources[@]}" | grep -qxF "$found" ||
        fail "$found is not among the Windows sources of src/CMakeLists.txt (qbz_windows_sources)"
done < <(cd "$source_dir" && find src -name '*_win.cpp' | sort)

echo "# compiling without Qt"
objects=()
for source in "${windows_sources[@]}" "${portable_sources[@]}"; do
    object="$work/$(basename "$source" .cpp).o"
    if "$cxx" "${flags[@]}" -DQBZETEXT_BUILDING -c "$source_dir/$source" -o "$object" 2>"$work/err"; then
        objects+=("$object")
    else
        fail "$source: $(head -n 5 "$work/err")"
    fi
done
"$cxx" "${flags[@]}" -DQBSUPP_BUILDING -shared -static-libgcc -static-libstdc++ \
    "$source_dir/qbsupp/attribute_list.cpp" -o "$work/qbsupp.dll" -Wl,--out-implib,"$work/libqbsupp.a" 2>"$work/err" ||
    fail "qbsupp.dll: $(head -n 5 "$work/err")"

echo "# the module-definition file"
grep -qE '^LIBRARY[[:space:]]+qbzetext\.dll[[:space:]]*$' "$def" || fail "the .def does not name qbzetext.dll"
for export in 'DllMain @1' 'complete_info @2' 'config_name @3'; do
    grep -qE "^[[:space:]]+${export/ /[[:space:]]+}[[:space:]]*$" "$def" || fail "the .def lacks '$export'"
done

echo "# linking qbzetext.dll through it"
"$cxx" "${flags[@]}" -c "$source_dir/tests/windows/run_setup_stand_in.cpp" -o "$work/stand_in.o"
if "$cxx" -shared -static-libgcc -static-libstdc++ -o "$work/qbzetext.dll" "${objects[@]}" \
    "$work/stand_in.o" "$def" -L"$work" -lqbsupp 2>"$work/err"; then
    table=$("$objdump" -p "$work/qbzetext.dll")
    grep -qE '^Name[[:space:]]+[0-9a-f]+[[:space:]]+qbzetext\.dll' <<<"$table" ||
        fail "the DLL is not named qbzetext.dll"
    # "[Ordinal/Name Pointer] Table" lists each name under its ordinal less the ordinal base.
    exports=$(awk '/Ordinal Base/{base=$NF}
                   /\[Ordinal\/Name Pointer\] Table/{on=1; next}
                   on && /^[[:space:]]*\[/{gsub(/[][]/, " "); print $1 + base, $2}
                   on && /^[[:space:]]*$/{on=0}' <<<"$table" | tr '\n' ' ')
    [ "$exports" = "1 DllMain 2 complete_info 3 config_name " ] ||
        fail "the DLL exports, by ordinal: $exports"
else
    fail "linking: $(head -n 5 "$work/err")"
fi

[ "$failures" = 0 ] || { echo "$failures checks failed"; exit 1; }
[ -z "$out_dir" ] || cp "$work"/*.dll "$work"/*.o "$out_dir"/
echo "all Windows checks passed"
