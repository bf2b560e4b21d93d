#!/usr/bin/env bash
# The main job: installs what is missing, builds dsn-setup and the extension, and sets up a
# sample data source with them. With a display the real dialog opens (OK stores the settings in
# the sample odbc.ini, so the next run opens with them); without one it runs offscreen, presses
# OK itself and saves pictures of the dialog. Arguments go on to dsn-setup.
set -euo pipefail
cd "$(dirname "$0")/.."

# Standard output carries only dsn-setup's pairs: everything before it goes to standard error.
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target dsn-setup >&2

sample="$PWD/build/sample"
mkdir -p "$sample"
if [ ! -f "$sample/odbc.ini" ]; then
    cat >"$sample/odbc.ini" <<'INI'
[QuillbaySample]
Description = Quillbay ZET sample data source
schema_path = /srv/quillbay/sample/schema
data_path = /srv/quillbay/sample/data
sort_mem_size = 256
INI
fi
# The sample's own odbc.ini, so that the user's data sources stay untouched.
export ODBCINI="$sample/odbc.ini" ODBCSYSINI="$sample"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec build/bin/dsn-setup --dsn QuillbaySample --write "$@"
fi
echo "No display: running offscreen and pressing OK; pictures of the dialog go to" \
    "$sample/dialog.png and $sample/dialog-2.png." >&2
exec build/bin/dsn-setup --offscreen --accept --screenshot "$sample/dialog.png" \
    --dsn QuillbaySample "$@"
