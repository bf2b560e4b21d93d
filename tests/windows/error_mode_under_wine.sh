#!/usr/bin/env bash
# Each loader of the Windows chain switches Windows' error boxes off while it loads the next DLL,
# so that a missing or broken one fails the call instead of waiting for a user on a message box:
# qbzetext.dll loading its dialog half, qbzetsetup.dll loading its other half, and that half
# loading the extension. A probe DLL (error_mode_probe.c) stands in for the DLL loaded and notes
# the loading thread's error mode; a host (error_mode_host.c) makes the call that loads it.
# Exits 77 (skipped) where Wine is not installed.
# Usage: error_mode_under_wine.sh BUILD_DIR QT_PREFIX
set -euo pipefail
WINE_TEST_WHAT="the loaders' error mode is not checked"
source "$(dirname "$0")/wine_session.sh"

probe=$work/probe.dll
kill_at=()
[ "$windows_bits" = 64 ] || kill_at=(-Wl,--kill-at)
"$c_compiler" -std=c11 -Wall -Wextra -Werror -shared "${kill_at[@]}" \
    "$here/error_mode_probe.c" -o "$probe"
mkdir -p "$work/host"
"$c_compiler" -std=c11 -Wall -Wextra -Werror -static "$here/error_mode_host.c" \
    -o "$work/host/error_mode_host.exe"

# LOADER|CALL|PROBE'S NAME: the loader, the call that makes it load, the DLL the probe stands in for.
rows=(
    "qbzetext.dll|extension|qbzetext_dialog.dll"
    "qbzetsetup.dll|setup|qbzetsetup_dialog.dll"
    "qbzetsetup_dialog.dll|setup|qbzetext.dll"
)
for row in "${rows[@]}"; do
    IFS='|' read -r loader call loaded <<<"$row"
    folder=$work/${loader%.dll}
    copy_extension_folder "$folder"
    cp "$build_dir/bin/$loader" "$folder/"
    cp "$probe" "$folder/$loaded"
done

init_wine_prefix
for row in "${rows[@]}"; do
    IFS='|' read -r loader call loaded <<<"$row"
    folder=$work/${loader%.dll}
    echo "# $loader loading $loaded"
    (cd "$work/host" && timeout 60 "$wine" ./error_mode_host.exe "$call" \
        "$(windows_path "$folder/$loader")") >"$work/out" 2>"$work/err" ||
        fail "$loader: the host exited $?: $(tr -d '\r' <"$work/err" | tail -n 5)"
    mode=$(cat "$folder/$loaded.mode" 2>/dev/null || echo "not loaded")
    [ "$mode" = quiet ] || fail "$loader loaded $loaded with the error mode '$mode'"
done

[ "$failures" = 0 ] || { echo "FAIL: $failures loaders showed error boxes"; exit 1; }
echo "every loader loaded with the error boxes off"
