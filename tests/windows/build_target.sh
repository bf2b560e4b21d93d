# The Windows target of a build tree, sourced by the Windows tests: the compilers CMake recorded
# there (compiler, c_compiler), so that a test's own programs match the build's DLLs, and from
# them the triplet, objdump, the PE format of the modules (pe_format), windows_bits (32 or 64)
# and mingw's runtime DLLs (runtime_dlls: libgcc's differs, seh on 64-bit, dw2 on 32-bit).
# Before sourcing: build_dir set.

recorded_compiler() { # LANGUAGE
    sed -n "s/^set(CMAKE_$1_COMPILER \"\\(.*\\)\")\$/\\1/p" \
        "$build_dir"/CMakeFiles/*/CMake"$1"Compiler.cmake 2>/dev/null | head -n1
}
compiler=$(recorded_compiler CXX)
c_compiler=$(recorded_compiler C)
if [ ! -x "$compiler" ] || [ ! -x "$c_compiler" ]; then
    echo "FAIL: $build_dir records no C and C++ compilers: is it a configured Windows build?"
    exit 1
fi
triplet=$("$compiler" -dumpmachine)
case $triplet in
x86_64-*-mingw32) pe_format=pei-x86-64 windows_bits=64 ;;
i?86-*-mingw32) pe_format=pei-i386 windows_bits=32 ;;
*) echo "FAIL: $build_dir is built by $compiler for $triplet, not for Windows"; exit 1 ;;
esac
objdump=$triplet-objdump
command -v "$objdump" >/dev/null || { echo "FAIL: $objdump is not installed"; exit 1; }

runtime_dlls=()
for runtime_name in libstdc++-6.dll libgcc_s_seh-1.dll libgcc_s_dw2-1.dll libgcc_s_sjlj-1.dll \
    libwinpthread-1.dll; do
    runtime_path=$("$compiler" -print-file-name="$runtime_name")
    [[ $runtime_path != /* ]] || runtime_dlls+=("$runtime_path")
done
[ "${#runtime_dlls[@]}" = 3 ] ||
    { echo "FAIL: $compiler names ${#runtime_dlls[@]} runtime DLLs, not 3: ${runtime_dlls[*]}"; exit 1; }
unset runtime_name runtime_path
