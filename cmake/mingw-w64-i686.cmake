# Cross-compiling for 32-bit Windows with Debian's mingw-w64 (dwarf-2 exceptions, so the
# programs need libgcc_s_dw2-1.dll where the 64-bit ones need libgcc_s_seh-1.dll).
set(CMAKE_SYSTEM_PROCESSOR x86)
set(MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
