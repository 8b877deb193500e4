# Cross-building for 64-bit Windows with Debian's MinGW-w64: the compilers of the POSIX thread
# model (the C++ library's threads need it), the resource compiler, and the Windows side of the
# machine as the only place libraries and headers are looked for.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KORBETH_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KORBETH_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KORBETH_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${KORBETH_MINGW}-windres)
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${KORBETH_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
