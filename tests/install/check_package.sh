#!/usr/bin/env bash
# Builds the Debian packages from a copy of the source tree (dpkg-buildpackage -b, debhelper,
# which runs the tests that need no display), checks them with lintian --pedantic (no error, no
# warning), checks their files, versions and dependencies, unpacks them into a throwaway root and
# runs the packaged dsn-setup, setup library and a consumer built against the -dev package from
# there. Then installs their libraries with dpkg into a throwaway dpkg database beside a second
# architecture's and those of the next SONAME, built from the same tree without its tests.
# Usage: check_package.sh SOURCE_DIR VERSION
set -euo pipefail
source_dir=$(cd "$1" && pwd)
version=$2
here=$(cd "$(dirname "$0")" && pwd)
for tool in dpkg-buildpackage dh lintian cc pkg-config; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# dpkg-buildpackage builds inside the tree and writes the packages beside it: a copy keeps the
# checkout clean. In a git checkout the copy holds what git would (no build folders).
copy_tree() {
    mkdir -p "$1"
    if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
            while IFS= read -r -d '' file; do [ -e "$source_dir/$file" ] && printf '%s\0' "$file"; done |
            tar -C "$source_dir" --null -T - -cf - | tar -C "$1" -xf -
    else
        tar -C "$source_dir" --exclude-vcs --exclude='./build*' -cf - . | tar -C "$1" -xf -
    fi
}

major=${version%%.*}
next=$((major + 1))
next_version=$next.0.0
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
triplet=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
libdir="usr/lib/$triplet"
# The next SONAME, as its maintainer would make it: a changelog entry of the next major version,
# and the library packages and their files renamed for it.
copy_tree "$work/next/qbzetext"
(
    cd "$work/next/qbzetext/debian"
    { printf 'qbzetext (%s) unstable; urgency=medium\n\n  * The next SONAME.\n\n' "$next_version"
      printf ' -- Quillbay <support@quillbay.invalid>  Mon, 04 Jan 2027 18:00:00 +0000\n\n'
      cat changelog; } >changelog.next
    mv changelog.next changelog
    for file in lib*"$major".*; do mv "$file" "${file/$major./$next.}"; done
    sed -E -i "s/(libqbzetext|libqbsupp|libqbzetsetup|qbzetsetup)$major\b/\1$next/g;
               s/\.so\.$major\b/.so.$next/g" control rules lib*"$next".*
)
copy_tree "$work/qbzetext"

echo "# dpkg-buildpackage -us -uc -b, and the next SONAME's with DEB_BUILD_OPTIONS=nocheck"
(cd "$work/next/qbzetext" && DEB_BUILD_OPTIONS=nocheck dpkg-buildpackage -us -uc -b -jauto) \
    >"$work/next/build.log" 2>&1 &
next_build=$!
if ! (cd "$work/qbzetext" && env -u DEB_BUILD_OPTIONS dpkg-buildpackage -us -uc -b -jauto) \
    >"$work/build.log" 2>&1; then
    tail -n 40 "$work/build.log"
    echo "FAIL: dpkg-buildpackage failed"
    exit 1
fi
if ! wait "$next_build"; then
    tail -n 40 "$work/next/build.log"
    echo "FAIL: dpkg-buildpackage of the next SONAME failed"
    exit 1
fi
grep -q '100% tests passed' "$work/build.log" || fail "the package build ran no tests"
for log in "$work/build.log" "$work/next/build.log"; do
    grep -qE 'Built target (bench|floor_dialog)' "$log" && fail "$log: the benchmark was built"
done
grep -qE 'tests passed|Built target tst_|Built target minimal_host' "$work/next/build.log" &&
    fail "the nocheck build built or ran tests"
# The changelog's version is the one every file states.
packaged_file() {
    dpkg-deb --fsys-tarfile "$work/next/${1}_${next_version}_$arch.deb" | tar -xO "./$2" 2>/dev/null ||
        true
}
packaged_file dsn-setup usr/share/man/man1/dsn-setup.1.gz | gzip -dc 2>/dev/null | head -n1 |
    grep -qF "\"qbzetext $next_version\"" || fail "the manual page does not name version $next_version"
packaged_file qbzetext-dev "$libdir/pkgconfig/qbzetext.pc" |
    grep -qx "Version: $next_version" || fail "qbzetext.pc does not state version $next_version"

changes=$(ls "$work"/qbzetext_*.changes)

echo "# lintian --pedantic"
lintian --pedantic --info --display-experimental --fail-on error,warning \
    "$changes" >"$work/lintian.log" 2>&1 || fail "lintian: $(grep -E '^[EW]:' "$work/lintian.log")"
sed 's/^/  /' "$work/lintian.log"

deb() { echo "${2:-$work}/${1}_${3:-$version}_$arch.deb"; }

# What each package holds: package, then the files it must have. The setup library is a module
# in the ODBC folder, with a link to the extension it loads from beside it.
contents=(
    "libqbzetext1 $libdir/libqbzetext.so.1 $libdir/libqbzetext.so.$version"
    "libqbsupp1 $libdir/libqbsupp.so.1 $libdir/libqbsupp.so.$version"
    "libqbzetsetup1 $libdir/odbc/libqbzetsetup.so.1 $libdir/odbc/libqbzetsetup.so.$version
     $libdir/odbc/libqbzetext.so.1 $libdir/qbzetsetup1/odbcinst.ini"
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
# A module the installers load by path is no library to link: no shlibs or symbols file.
control_files=$(dpkg-deb --ctrl-tarfile "$(deb libqbzetsetup1)" | tar -t)
grep -qE '(shlibs|symbols)$' <<<"$control_files" && fail "libqbzetsetup1 has shlibs or symbols"
template=$(dpkg-deb --fsys-tarfile "$(deb libqbzetsetup1)" |
    tar -xO "./$libdir/qbzetsetup1/odbcinst.ini" 2>/dev/null) || true
grep -qx "Setup = /$libdir/odbc/libqbzetsetup.so.1" <<<"$template" ||
    fail "the template's Setup= is not the packaged module: $template"

echo "# dependencies"
field() { dpkg-deb -f "$(deb "$1")" "$2" | tr ',' '\n' | sed -E 's/^ *//; s/ *$//'; }
depends() { field "$1" Depends; }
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
# Qt's catalogues translate what Qt itself shows in the dialog.
field libqbzetext1 Recommends | grep -qx qt6-translations-l10n ||
    fail "libqbzetext1 does not recommend qt6-translations-l10n"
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
[ "$(readlink -e "$root/$libdir/odbc/libqbzetext.so.1")" = "$root/$libdir/libqbzetext.so.$version" ] ||
    fail "the setup module's link does not lead to the packaged extension"
# The root is not on the loader's path, as /usr would be once installed.
export LD_LIBRARY_PATH="$root/$libdir"
out=$(QT_QPA_PLATFORM=offscreen "$root/usr/bin/dsn-setup" --offscreen --accept --dsn packaged \
    2>"$work/err") || fail "the packaged dsn-setup failed: $(cat "$work/err")"
[ "$(wc -l <<<"$out")" = 10 ] || fail "the packaged dsn-setup printed: $out"
grep -qx 'SQIDRIVER1=zetodbc_sqi.dll' <<<"$out" || fail "no SQI driver pair from the packaged dsn-setup"
"$here/consume.sh" "$root/usr" "$work" || fail "a consumer of the -dev package"
# The packaged template, registered with unixODBC, has SQLConfigDataSource call the packaged
# module (without a window it stores the attributes as given).
cc -o "$work/config_data_source" "$source_dir/tests/setup/config_data_source.c" \
    $(pkg-config --cflags --libs odbcinst) -ldl -lpthread
mkdir "$work/odbc"
got='no packaged template'
sed "s|^Driver =.*|Driver = /usr/lib/nonexistent/libzetodbc.so|; s|^Setup = |Setup = $root|" \
    "$root/$libdir/qbzetsetup1/odbcinst.ini" >"$work/odbc/odbcinst.ini" &&
    got=$(ODBCSYSINI="$work/odbc" ODBCINI="$work/odbc/odbc.ini" \
        "$work/config_data_source" 1 "Quillbay ZET" DSN=packaged schema_path=/srv/p) || true
[ "$got" = TRUE ] && grep -qx 'schema_path=/srv/p' "$work/odbc/odbc.ini" ||
    fail "SQLConfigDataSource through the packaged module: $got"

echo "# installed with dpkg beside another architecture's and the next SONAME's libraries"
# Another architecture's packages, made from these: the multiarch folder moved to the other
# architecture's, its name replaced in every text, and every ELF file changed, as that
# architecture's build would have it. Only a file outside the multiarch folder can collide.
if [ "$arch" = i386 ]; then other_arch=amd64; else other_arch=i386; fi
other_triplet=$(dpkg-architecture -a "$other_arch" -qDEB_HOST_MULTIARCH 2>/dev/null)
as_other_architecture() {
    local tree="$work/other/$1"
    mkdir -p "$work/other"
    dpkg-deb -R "$(deb "$1")" "$tree"
    [ ! -d "$tree/usr/lib/$triplet" ] || mv "$tree/usr/lib/$triplet" "$tree/usr/lib/$other_triplet"
    while IFS= read -r -d '' file; do
        if [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ]; then
            printf '\0' >>"$file"
        else
            sed -i "s|$triplet|$other_triplet|g" "$file"
        fi
    done < <(find "$tree" -path "$tree/DEBIAN" -prune -o -type f -print0)
    sed -i "s/^Architecture: .*/Architecture: $other_arch/" "$tree/DEBIAN/control"
    (cd "$tree" && find . -path ./DEBIAN -prune -o -type f -printf '%P\0' | sort -z |
        xargs -0 md5sum) >"$tree/DEBIAN/md5sums.new"
    mv "$tree/DEBIAN/md5sums.new" "$tree/DEBIAN/md5sums"
    dpkg-deb --root-owner-group -b "$tree" "$work/other/$1.deb" >/dev/null
}
multiarch_same=(libqbzetext1 libqbsupp1 libqbzetsetup1 qbzetext-dev)
for package in "${multiarch_same[@]}"; do
    [ "$(dpkg-deb -f "$(deb "$package")" Multi-Arch)" = same ] || fail "$package is not Multi-Arch: same"
    as_other_architecture "$package"
done
database="$work/dpkg"
mkdir -p "$database/var/lib/dpkg/info" "$database/var/lib/dpkg/updates"
: >"$database/var/lib/dpkg/status"
in_database() {
    # Qt and the C library are not in this database: their absence is no fault here.
    timeout 60 dpkg --root="$database" --log=/dev/null --force-depends --force-not-root "$@" \
        >"$work/dpkg.log" 2>&1
}
in_database --add-architecture "$other_arch"
install_into_database() {
    local what=$1
    shift
    in_database -i "$@" ||
        fail "$what: $(grep -E 'error|overwrite|different' "$work/dpkg.log" | head -n 3)"
}
install_into_database "$arch" $(for p in "${multiarch_same[@]}"; do deb "$p"; done)
install_into_database "$other_arch beside $arch" \
    $(for p in "${multiarch_same[@]}"; do echo "$work/other/$p.deb"; done)
install_into_database "SONAME $next beside $major" \
    $(for p in libqbzetext libqbsupp libqbzetsetup; do deb "$p$next" "$work/next" "$next_version"; done)
installed=$(dpkg-query --admindir="$database/var/lib/dpkg" -W \
    -f='${db:Status-Abbrev}${binary:Package}\n' | grep -c '^ii ') || true
[ "$installed" = 11 ] || fail "$installed of 11 packages installed in the dpkg database"

[ "$failures" = 0 ] || { echo "$failures checks failed"; exit 1; }
echo "all package checks passed"
