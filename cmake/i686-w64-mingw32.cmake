# 32-bit Windows, built with MinGW-w64 GCC.
set(TRELLWICK_MINGW_TARGET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-gcc.cmake)
