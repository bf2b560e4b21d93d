#!/usr/bin/env bash
# Builds a minimal Qt for 64-bit Windows (Core, Gui, Widgets, Test and the windows platform
# plugin) from Debian's source of the host's own Qt, with Debian's mingw-w64, and prints its
# installed prefix on standard output; the progress goes to standard error.
#
# The result is cached in ${XDG_CACHE_HOME:-$HOME/.cache}/qbzetext/, in a folder named after the
# Qt version, the target and a hash of the configure options, the toolchain file and this
# script, and reused while that key holds. It is built in a temporary folder beside it and
# renamed into place only when the build and install succeeded, so the cache never holds a
# half-built Qt.
#
# The build uses the host's moc, rcc and uic (-qt-host-path), so the source must be of the
# host's Qt version exactly: that is the version fetched.
#
# Usage: qt-for-windows.sh [--jobs N]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_tree=$(dirname "$here")
toolchain=$source_tree/cmake/mingw-w64-x86_64.cmake
target=x86_64-w64-mingw32

jobs=$(nproc)
case "${1:-}" in
--jobs) jobs=${2:?usage: $0 [--jobs N]} ;;
'') ;;
*) echo "usage: $0 [--jobs N]" >&2; exit 2 ;;
esac

say() { echo "qt-for-windows: $*" >&2; }

say "installing what the build needs"
"$here/install-deps.sh" --windows

debian_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
qt_version=${debian_version%%+*}
qt_version=${qt_version%%-*}

# Only what the extension, its tests and the windows platform plugin need; every third-party
# library from Qt's own copy, so that the DLLs need nothing but mingw's runtime, and nothing
# found on the build machine (its Vulkan headers, its pkg-config files). Debian's
# source lacks the Wacom tablet header the windows plugin includes for tablet events.
configure_options=(
    -release -shared -xplatform win32-g++ -qt-host-path /usr
    -nomake examples -nomake tests
    -no-opengl -no-feature-vulkan -no-dbus -no-icu -no-pkg-config -no-feature-tabletevent
    -no-feature-sql -no-feature-network -no-feature-printsupport -no-feature-concurrent
    -no-feature-xml
    -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-freetype -qt-harfbuzz
)
key=$( {
    echo "$debian_version" "${configure_options[*]}"
    cat "${BASH_SOURCE[0]}" "$toolchain"
} | sha256sum | cut -c1-12)
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/qbzetext
name=qt-$qt_version-$target-$key
prefix=$cache_root/$name
log=$cache_root/$name.log

mkdir -p "$cache_root"
# One build of a key at a time; a second run waits and then finds the first one's result.
exec 9>"$prefix.lock"
flock 9

if [ -f "$prefix/lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake" ]; then
    say "reusing $prefix"
    echo "$prefix"
    exit 0
fi

# What a killed build of this key left behind; none runs now, the lock says so.
rm -rf "$cache_root/.$name".*
work=$(mktemp -d "$cache_root/.$name.XXXXXX")
trap 'rm -rf "$work"' EXIT
: >"$log"

run_stage() {
    local stage=$1
    shift
    say "$stage"
    echo "=== $stage: $*" >>"$log"
    if ! "$@" >>"$log" 2>&1; then
        say "$stage failed; the build's output is in $log"
        exit 1
    fi
}

# Debian's source through an apt state of its own with a deb-src entry for each of the
# machine's deb entries, so that the machine's apt configuration stays as it is.
apt_state=$work/apt
mkdir -p "$apt_state/sources.list.d" "$apt_state/lists/partial" "$apt_state/cache/archives/partial"
for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] && sed 's/^Types:.*/Types: deb-src/' "$file" >"$apt_state/sources.list.d/${file##*/}"
done
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] && sed -n 's/^deb \(.*\)/deb-src \1/p' "$file" >>"$apt_state/sources.list.d/machine.list"
done
apt_options=(
    -o Dir::Etc::SourceList=/dev/null
    -o Dir::Etc::SourceParts="$apt_state/sources.list.d"
    -o Dir::State::Lists="$apt_state/lists"
    -o Dir::Cache="$apt_state/cache"
)
run_stage "reading the source index" apt-get "${apt_options[@]}" update
mkdir "$work/download"
run_stage "fetching qt6-base $debian_version" \
    bash -c 'cd "$1" && shift && apt-get "$@"' _ "$work/download" "${apt_options[@]}" \
    source --download-only "qt6-base=$debian_version"
run_stage "unpacking" dpkg-source -x "$work/download"/qt6-base_*.dsc "$work/source"

# Built for the final prefix, installed into a staging root, then renamed into place.
mkdir "$work/build"
run_stage "configuring" bash -c 'cd "$1" && shift && "$@"' _ "$work/build" \
    "$work/source/configure" -prefix "$prefix" "${configure_options[@]}" -- \
    -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
started=$(date +%s)
run_stage "building with $jobs jobs" cmake --build "$work/build" --parallel "$jobs"
say "built in $(($(date +%s) - started)) s"
run_stage "installing" env DESTDIR="$work/stage" cmake --install "$work/build"
mv -T "$work/stage$prefix" "$prefix"
say "installed: $(du -sh "$prefix" | cut -f1)"
echo "$prefix"
