# 32-bit Windows, built with clang and lld.
set(TRELLWICK_MINGW_TARGET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-clang.cmake)
