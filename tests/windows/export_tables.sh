#!/usr/bin/env bash
# The export and import tables of a Windows build's DLLs, for either target, as the build's own
# objdump reads them. Hosts and installers look the exports up by plain name (GetProcAddress),
# and on 32-bit Windows a __stdcall function such as ConfigDSN or DllMain would leave the
# linker as ConfigDSN@16 unless named plainly: no export may carry an @ suffix.
#   qbzetext.dll   DllMain 1, complete_info 2, config_name 3, and nothing else
#   qbzetext_dialog.dll  complete_info and config_name, which qbzetext.dll looks up
#   qbsupp.dll     the functions qbsupp.h declares, and nothing else
#   qbzetsetup.dll and qbzetsetup_dialog.dll  ConfigDSN and ConfigDSNW alone
# Then the installed folder: every module there is of the build's target, and every import is
# met by the folder or by Windows (packaging/windows/check-imports.sh), those of the DLLs that
# hosts load from their own folders by Windows alone, which the check must hold to; and the check
# refuses a folder that lacks a runtime DLL, or whose qbsupp.dll imports one.
# Usage: export_tables.sh BUILD_DIR QT_PREFIX   (a built Windows tree; QT_PREFIX is not read)
set -euo pipefail
build_dir=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$(dirname "$here")")
source "$here/build_target.sh"
echo "# $triplet ($windows_bits-bit), $pe_format"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# "ORDINAL NAME" a line: objdump prints each name's place in the address table, from the base.
exports() {
    { "$objdump" -p "$1" 2>/dev/null || true; } | awk '
        /^Export Address Table -- Ordinal Base/ { base = $NF }
        /^\[Ordinal\/Name Pointer\] Table/ { names = 1; next }
        names && /^[[:space:]]*$/ { names = 0 }
        names { gsub(/[][]/, " "); print $1 + base, $2 }'
}
names_only() { exports "$1" | cut -d' ' -f2 | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//'; }
# What this target's objdump makes of a module (a module of another target it cannot read).
format_of() {
    { "$objdump" -f "$1" 2>/dev/null || echo "file format unreadable by $objdump"; } |
        sed -n 's/.*file format //p'
}

qbsupp_functions=$(sed -n 's/^QBSUPP_API .*QBSUPP_CALL \([a-z_]*\)(.*/\1/p' \
    "$source_dir/qbsupp/include/qbsupp.h" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')
[ -n "$qbsupp_functions" ] || fail "no function found in qbsupp.h"

while read -r dll expected; do
    file=$build_dir/bin/$dll
    [ -f "$file" ] || { fail "$dll is not built in $build_dir/bin"; continue; }
    format=$(format_of "$file")
    [ "$format" = "$pe_format" ] || fail "$dll is $format, not $pe_format"
    decorated=$(exports "$file" | cut -d' ' -f2 | grep '@' | tr '\n' ' ' || true)
    [ -z "$decorated" ] || fail "$dll exports decorated names: $decorated"
    got=$(names_only "$file")
    case $expected in
    =*) [ "$got" = "${expected#=}" ] || fail "$dll exports '$got', not '${expected#=}'" ;;
    *) for name in $expected; do
        [[ " $got " == *" $name "* ]] || fail "$dll does not export $name (it exports '$got')"
    done ;;
    esac
done <<EOF
qbzetext.dll =DllMain complete_info config_name
qbzetext_dialog.dll complete_info config_name
qbsupp.dll =$qbsupp_functions
qbzetsetup.dll =ConfigDSN ConfigDSNW
qbzetsetup_dialog.dll =ConfigDSN ConfigDSNW
EOF

# The ordinals of qbzetext.dll, which hosts may import by number.
if [ -f "$build_dir/bin/qbzetext.dll" ]; then
    ordinals=$(exports "$build_dir/bin/qbzetext.dll" | LC_ALL=C sort -n | tr '\n' ',')
    [ "$ordinals" = "1 DllMain,2 complete_info,3 config_name," ] ||
        fail "qbzetext.dll's ordinals are '$ordinals'"
fi

echo "# the installed folder"
if cmake --install "$build_dir" --prefix "$work/prefix" >"$work/install.log" 2>&1; then
    while IFS= read -r -d '' module; do
        format=$(format_of "$module")
        [ "$format" = "$pe_format" ] || fail "${module#"$work/prefix/"} is $format, not $pe_format"
    done < <(find "$work/prefix" -type f \( -iname '*.dll' -o -iname '*.exe' \) -print0)
    MINGW_OBJDUMP=$objdump "$source_dir/packaging/windows/check-imports.sh" "$work/prefix/bin" ||
        fail "the installed folder does not meet its imports"
    # expect_import_refusal FOLDER LINE WHAT: the import check refuses FOLDER, saying LINE (a
    # basic regular expression).
    expect_import_refusal() {
        if MINGW_OBJDUMP=$objdump "$source_dir/packaging/windows/check-imports.sh" "$1" \
            >"$work/check.out" 2>&1; then
            fail "the import check passed $3"
        else
            grep -q -- "$2" "$work/check.out" ||
                fail "the import check did not say who needs what in $3: $(cat "$work/check.out")"
        fi
    }
    # A qbsupp.dll that imports mingw's runtime, although the folder holds it, is refused.
    cp -r "$work/prefix/bin" "$work/runtime-importing"
    cp "$work/prefix/bin/qbzetext_dialog.dll" "$work/runtime-importing/qbsupp.dll"
    expect_import_refusal "$work/runtime-importing" '^qbsupp.dll: libstdc++-6.dll (hosts load' \
        "a qbsupp.dll that imports mingw's runtime"
    # A folder without libwinpthread-1.dll is refused, and says who needs it.
    cp -r "$work/prefix/bin" "$work/incomplete"
    rm "$work/incomplete/libwinpthread-1.dll"
    expect_import_refusal "$work/incomplete" '^libstdc++-6.dll: libwinpthread-1.dll$' \
        "a folder without libwinpthread-1.dll"
else
    cat "$work/install.log"
    fail "cmake --install failed"
fi

[ "$failures" = 0 ] || { echo "FAIL: $failures checks of the export tables failed"; exit 1; }
echo "the export tables passed"
