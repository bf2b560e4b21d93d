#!/usr/bin/env bash
# Builds the Debian packages from a copy of the source tree (dpkg-buildpackage -b, debhelper),
# checks them with lintian --pedantic (no error, no warning), checks their files, versions and
# dependencies, unpacks them into a throwaway root and runs the packaged dsn-setup and a
# consumer built against the -dev package from there.
# Usage: check_package.sh SOURCE_DIR VERSION
set -euo pipefail
source_dir=$(cd "$1" && pwd)
version=$2
here=$(cd "$(dirname "$0")" && pwd)
for tool in dpkg-buildpackage dh lintian; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# dpkg-buildpackage builds inside the tree and writes the packages beside it: a copy keeps the
# checkout clean. In a git checkout the copy holds what git would (no build folders).
tree="$work/qbzetext"
mkdir "$tree"
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do [ -e "$source_dir/$file" ] && printf '%s\0' "$file"; done |
        tar -C "$source_dir" --null -T - -cf - | tar -C "$tree" -xf -
else
    tar -C "$source_dir" --exclude-vcs --exclude='./build*' -cf - . | tar -C "$tree" -xf -
fi

echo "# dpkg-buildpackage -us -uc -b"
if ! (cd "$tree" && dpkg-buildpackage -us -uc -b -jauto) >"$work/build.log" 2>&1; then
    tail -n 40 "$work/build.log"
    echo "FAIL: dpkg-buildpackage failed"
    exit 1
fi
changes=$(ls "$work"/qbzetext_*.changes)
triplet=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
libdir="usr/lib/$triplet"

echo "# lintian --pedantic"
lintian --pedantic --info --display-experimental --fail-on error,warning \
    "$changes" >"$work/lintian.log" 2>&1 || fail "lintian: $(grep -E '^[EW]:' "$work/lintian.log")"
sed 's/^/  /' "$work/lintian.log"

deb() { echo "$work/${1}_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb"; }

# What each package holds: package, then the files it must have.
contents=(
    "libqbzetext1 $libdir/libqbzetext.so.1 $libdir/libqbzetext.so.$version
     usr/share/qbzetext/translations/qbzetext_de.qm usr/share/qbzetext/translations/qbzetext_fr.qm"
    "libqbsupp1 $libdir/libqbsupp.so.1 $libdir/libqbsupp.so.$version"
    "libqbzetsetup1 $libdir/libqbzetsetup.so.1 $libdir/libqbzetsetup.so.$version
     usr/share/qbzetext/odbcinst.ini"
    "qbzetext-dev usr/include/qbzetext.h usr/include/qbsupp.h $libdir/libqbzetext.so
     $libdir/libqbsupp.so $libdir/pkgconfig/qbzetext.pc $libdir/cmake/qbzetext/qbzetext-config.cmake"
    "dsn-setup usr/bin/dsn-setup usr/share/man/man1/dsn-setup.1.gz"
)
echo "# files, each in its package, at version $version"
for row in "${contents[@]}"; do
    read -r -a fields <<<"$(tr '\n' ' ' <<<"$row")"
    package=${fields[0]}
    file=$(deb "$package")
    [ -f "$file" ] || { fail "no package $package ($(basename "$file"))"; continue; }
    [ "$(dpkg-deb -f "$file" Version)" = "$version" ] ||
        fail "$package is version $(dpkg-deb -f "$file" Version), the build's is $version"
    listing=$(dpkg-deb -c "$file" | awk '{print $6}' | sed 's|^\./||')
    for expected in "${fields[@]:1}"; do
        grep -qx "$expected" <<<"$listing" || fail "$package lacks $expected"
    done
    grep -qE 'tst_|bench|repeat_calls|extension_probe' <<<"$listing" &&
        fail "$package holds test programs"
done

echo "# dependencies"
depends() { dpkg-deb -f "$(deb "$1")" Depends | tr ',' '\n' | sed -E 's/^ *//; s/ *$//'; }
# package, then the dependencies it must declare (a name, or a name and its exact version).
dependencies=(
    "libqbzetext1 libqbsupp1 libqt6widgets6 libqt6core6 libxcb1"
    "dsn-setup libqbzetext1_(=_$version) libqbsupp1 libodbcinst2 libqt6widgets6"
    "qbzetext-dev libqbzetext1_(=_$version) libqbsupp1_(=_$version)"
    "libqbzetsetup1 libqbzetext1_(=_$version) libqbsupp1 libqt6widgets6"
)
for row in "${dependencies[@]}"; do
    read -r -a fields <<<"$row"
    declared=$(depends "${fields[0]}")
    for expected in "${fields[@]:1}"; do
        if [[ $expected == *_* ]]; then
            grep -qxF "${expected//_/ }" <<<"$declared" || fail "${fields[0]} lacks '${expected//_/ }'"
        else
            grep -qE "^$expected( |$)" <<<"$declared" || fail "${fields[0]} lacks $expected"
        fi
    done
done
# Qt loads its X11 platform plugin at run time: the extension's dependencies must bring the
# package that holds it, directly or through one of theirs.
xcb_holder=$(dpkg -S '*/platforms/libqxcb.so' | head -n1 | cut -d: -f1)
reach=$(depends libqbzetext1 | cut -d' ' -f1)
for package in $reach; do
    # (Our own packages are not installed here; theirs need no look.)
    reach+=" $({ dpkg-query -W -f='${Depends}' "$package" 2>/dev/null || true; } |
        tr ',|' '\n\n' | sed -E 's/^ *//; s/[ :].*//')"
done
grep -qw "$xcb_holder" <<<"$reach" || fail "libqbzetext1 does not bring $xcb_holder (libqxcb.so)"

echo "# unpacked into a throwaway root"
root="$work/root"
for package in libqbzetext1 libqbsupp1 libqbzetsetup1 qbzetext-dev dsn-setup; do
    dpkg-deb -x "$(deb "$package")" "$root"
done
"$here/check_runpaths.sh" --installed "$root" | sed 's/^/  /' || fail "search paths"
# The root is not on the loader's path, as /usr would be once installed.
export LD_LIBRARY_PATH="$root/$libdir"
out=$(QT_QPA_PLATFORM=offscreen "$root/usr/bin/dsn-setup" --offscreen --accept --dsn packaged \
    2>"$work/err") || fail "the packaged dsn-setup failed: $(cat "$work/err")"
[ "$(wc -l <<<"$out")" = 10 ] || fail "the packaged dsn-setup printed: $out"
grep -qx 'SQIDRIVER1=zetodbc_sqi.dll' <<<"$out" || fail "no SQI driver pair from the packaged dsn-setup"
"$here/consume.sh" "$root/usr" "$work" || fail "a consumer of the -dev package"

[ "$failures" = 0 ] || { echo "$failures checks failed"; exit 1; }
echo "all package checks passed"
