# 64-bit Windows, built with MinGW-w64 GCC.
set(TRELLWICK_MINGW_TARGET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-gcc.cmake)
