# Shared by the toolchain files of both Windows targets, which set MINGW_TRIPLET and
# CMAKE_SYSTEM_PROCESSOR first. The posix thread model, because Qt needs std::thread and
# std::mutex, which the win32 model of Debian's compilers lacks.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLET}-windres)

# Libraries, headers and packages only from the mingw-w64 root and the prefixes given (a Qt
# for Windows), never the build machine's, whose Linux headers would win over mingw's;
# programs (moc, rcc, lrelease) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLET} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
