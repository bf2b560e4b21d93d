#!/usr/bin/env bash
# Builds the Debian package, checks its files and dependencies, unpacks it into a throwaway root
# and runs the dsn-setup it installed from there.
# Usage: check_package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work/out" >/dev/null)
deb=$(ls "$work"/out/qbzetext_*.deb)
echo "# $(basename "$deb")"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for expected in ./usr/bin/dsn-setup ./usr/include/qbzetext.h ./usr/include/qbsupp.h \
    ./usr/share/qbzetext/translations/qbzetext_de.qm \
    ./usr/share/qbzetext/translations/qbzetext_fr.qm; do
    grep -qx "$expected" <<<"$files" || fail "no $expected in the package"
done
for expected in 'libqbzetext\.so\.1\.0\.0' 'libqbsupp\.so\.1\.0\.0' 'pkgconfig/qbzetext\.pc' \
    'cmake/qbzetext/qbzetext-config\.cmake'; do
    grep -qE "^\./usr/lib/.*$expected$" <<<"$files" || fail "no $expected in the package"
done
grep -qE 'tst_|bench|repeat_calls|extension_probe' <<<"$files" && fail "test programs in the package"

depends=$(dpkg-deb -f "$deb" Depends)
echo "# Depends: $depends"
for expected in libc6 libqt6widgets6 libqt6gui6 libqt6core6 libodbcinst2 libxcb1; do
    grep -qE "(^|, )$expected( |,|$)" <<<"$depends" || fail "no dependency on $expected"
done

dpkg-deb -x "$deb" "$work/root"
out=$("$work/root/usr/bin/dsn-setup" --offscreen --accept --dsn packaged 2>"$work/err") ||
    fail "the packaged dsn-setup failed: $(cat "$work/err")"
[ "$(wc -l <<<"$out")" = 10 ] || fail "the packaged dsn-setup printed: $out"
grep -qx 'SQIDRIVER1=zetodbc_sqi.dll' <<<"$out" || fail "no SQI driver pair"

echo "$((4 - failures)) passed, $failures failed"
[ "$failures" = 0 ]
