#!/usr/bin/env bash
# Builds a minimal Qt for 64-bit or 32-bit Windows (Core, Gui, Widgets, the windows platform
# plugin and the native style) from Debian's source of the host's own Qt, with Debian's
# mingw-w64, and prints its installed prefix on standard output; the progress goes to standard
# error.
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
# With --if-cached it builds nothing: it prints the prefix if that Qt is cached, else it says so
# and exits 3.
#
# Usage: qt-for-windows.sh [--arch x86_64|i686] [--jobs N] [--if-cached]   (default: x86_64)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_tree=$(dirname "$here")
usage="usage: $0 [--arch x86_64|i686] [--jobs N] [--if-cached]"

arch=x86_64
jobs=$(nproc)
if_cached=false
while [ $# -gt 0 ]; do
    case "$1" in
    --arch) arch=${2:?$usage}; shift 2 ;;
    --jobs) jobs=${2:?$usage}; shift 2 ;;
    --if-cached) if_cached=true; shift ;;
    *) echo "$usage" >&2; exit 2 ;;
    esac
done
case "$arch" in
x86_64 | i686) ;;
*) echo "$usage" >&2; exit 2 ;;
esac
toolchain=$source_tree/cmake/mingw-w64-$arch.cmake
target=$arch-w64-mingw32

say() { echo "qt-for-windows: $*" >&2; }

say "installing what the build needs"
"$here/install-deps.sh" --windows

debian_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
qt_version=${debian_version%%+*}
qt_version=${qt_version%%-*}

# Only what the extension and the windows platform plugin need: every widget the dialog, its
# pickers and message boxes use, and none that they do not (graphics view, MDI, the calendar,
# the colour and font dialogs, ...), since a first build is the longest step of a cold test
# run. Direct2D stays, since Qt 6.4 builds its DirectWrite font engines only with it. Every
# third-party library from Qt's own copy, so that the DLLs need nothing but mingw's runtime,
# and nothing found on the build machine (its Vulkan headers, its pkg-config files). Debian's
# source lacks the Wacom tablet header the windows plugin includes for tablet events.
configure_options=(
    -release -shared -xplatform win32-g++ -qt-host-path /usr
    -nomake examples -nomake tests
    -no-opengl -no-feature-vulkan -no-dbus -no-icu -no-pkg-config -no-feature-tabletevent
    -no-feature-sql -no-feature-network -no-feature-printsupport -no-feature-concurrent
    -no-feature-xml -no-feature-testlib
    -no-libjpeg -no-gif -no-ico
    -no-feature-graphicsview -no-feature-mdiarea -no-feature-calendarwidget
    -no-feature-colordialog -no-feature-fontdialog -no-feature-fontcombobox -no-feature-wizard
    -no-feature-undoview -no-feature-undostack -no-feature-undocommand -no-feature-undogroup
    -no-feature-textodfwriter -no-feature-textmarkdownreader -no-feature-textmarkdownwriter
    -no-feature-pdf -no-feature-movie -no-feature-systemtrayicon -no-feature-sessionmanager
    -no-feature-keysequenceedit -no-feature-lcdnumber -no-feature-dial -no-feature-splashscreen
    -no-feature-commandlinkbutton -no-feature-gestures -no-feature-scroller
    -qt-zlib -qt-libpng -qt-pcre -qt-freetype -qt-harfbuzz
)
key=$( {
    echo "$debian_version" "${configure_options[*]}"
    cat "${BASH_SOURCE[0]}" "$toolchain" "$source_tree/cmake/mingw-w64.cmake"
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
if $if_cached; then
    say "no Qt for $target is cached; build it with: $0 --arch $arch"
    exit 3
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
