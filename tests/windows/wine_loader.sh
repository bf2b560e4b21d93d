# Wine for the build's target, sourced by the Wine tests: the target (build_target.sh), wine (the
# loader of the target's width, so that reg, regedit and msiexec see the registry view that the
# target's programs see) and wineserver; or exit 77 where this machine has no such Wine.
# Before sourcing: build_dir and source_dir set; WINE_TEST_WHAT says what a skip skips.
source "$source_dir/tests/windows/build_target.sh"

wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
if [ "$windows_bits" = 64 ]; then
    wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
    wine_packages="apt-get install wine64"
else
    # Debian's wine32 puts the 32-bit loader beside wine64's, and a prefix runs both.
    wine=/usr/lib/wine/wine
    wine_packages="dpkg --add-architecture i386 && apt-get update && apt-get install wine32"
fi
if [ ! -x "$wine" ] || [ ! -x "$wineserver" ]; then
    echo "SKIP: $windows_bits-bit Wine is not installed ($wine_packages): $WINE_TEST_WHAT"
    exit 77
fi
unset wine_packages
