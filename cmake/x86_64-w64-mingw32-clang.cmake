# 64-bit Windows, built with clang and lld.
set(TRELLWICK_MINGW_TARGET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-clang.cmake)
