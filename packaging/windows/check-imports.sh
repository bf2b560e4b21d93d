#!/usr/bin/env bash
# Checks that every DLL and program in a deployed Windows folder finds what it imports: a DLL
# at the top of the folder (where the loader looks beside the module's program or, with the
# altered search path, beside the module), or one that Windows itself provides. The DLLs that
# hosts and installers load from their own folders (qbzetext.dll, qbsupp.dll, qbzetsetup.dll)
# may import only what Windows provides: a plain LoadLibrary by full path, or a host linked
# against qbsupp.dll with a copy beside its program, finds nothing else of this folder.
# Prints each unmet import as "MODULE: IMPORT" and exits 1 when there is one.
# Usage: check-imports.sh FOLDER   (objdump: $MINGW_OBJDUMP, else mingw's of the folder's target)
set -euo pipefail
folder=${1:?usage: check-imports.sh FOLDER}
objdump=${MINGW_OBJDUMP:-}
if [ -z "$objdump" ]; then
    # The 64-bit objdump reads either target's headers; the folder's own then reads the rest.
    objdump=x86_64-w64-mingw32-objdump
    first=$(find "$folder" -maxdepth 1 -type f -iname '*.dll' -print -quit)
    if [ -n "$first" ] && command -v "$objdump" >/dev/null &&
        "$objdump" -f "$first" 2>/dev/null | grep -q 'file format pei-i386'; then
        objdump=i686-w64-mingw32-objdump
    fi
fi
command -v "$objdump" >/dev/null || { echo "check-imports: $objdump is not installed" >&2; exit 2; }

# What Windows provides in System32 (API sets, api-ms-win-*, are resolved by the loader), of
# which Qt and this project import some.
system_dlls=" advapi32.dll authz.dll comctl32.dll comdlg32.dll d3d9.dll d3d11.dll dwmapi.dll
 dwrite.dll dxgi.dll gdi32.dll imm32.dll kernel32.dll mpr.dll msvcrt.dll netapi32.dll odbc32.dll
 odbccp32.dll ole32.dll oleaut32.dll setupapi.dll shcore.dll shell32.dll shlwapi.dll user32.dll
 userenv.dll uxtheme.dll version.dll winmm.dll ws2_32.dll wtsapi32.dll "
system_dlls=" $(echo $system_dlls) "

host_loaded=" qbzetext.dll qbsupp.dll qbzetsetup.dll "

deployed=" $(find "$folder" -maxdepth 1 -type f -iname '*.dll' -printf '%f\n' |
    tr '[:upper:]' '[:lower:]' | tr '\n' ' ') "
unmet=0
modules=0
while IFS= read -r -d '' module; do
    modules=$((modules + 1))
    imports=$("$objdump" -p "$module" | sed -n 's/^[[:space:]]*DLL Name: //p' |
        tr '[:upper:]' '[:lower:]' | tr -d '\r')
    name=${module#"$folder"/}
    loaded_by_hosts=no
    [[ $host_loaded == *" $(tr '[:upper:]' '[:lower:]' <<<"$name") "* ]] && loaded_by_hosts=yes
    for import in $imports; do
        case $import in api-ms-win-* | ext-ms-win-*) continue ;; esac
        [[ $system_dlls == *" $import "* ]] && continue
        if [ "$loaded_by_hosts" = yes ]; then
            echo "$name: $import (hosts load $name from their own folders: Windows' DLLs only)"
            unmet=$((unmet + 1))
            continue
        fi
        [[ $deployed == *" $import "* ]] && continue
        echo "$name: $import"
        unmet=$((unmet + 1))
    done
done < <(find "$folder" -type f \( -iname '*.dll' -o -iname '*.exe' \) -print0 | sort -z)
[ "$modules" -gt 0 ] || { echo "check-imports: no DLL in $folder" >&2; exit 1; }
[ "$unmet" = 0 ] || { echo "check-imports: $unmet imports are met neither in $folder nor by Windows" >&2; exit 1; }
echo "check-imports: the $modules modules of $folder find all they import"
