# Cross toolchain: Windows from Linux with MinGW-w64's GCC (posix thread model,
# which GoogleTest needs for std::mutex). The including file names the target.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)

set(CMAKE_C_COMPILER ${TRELLWICK_MINGW_TARGET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TRELLWICK_MINGW_TARGET}-g++-posix)
set(CMAKE_RC_COMPILER ${TRELLWICK_MINGW_TARGET}-windres)
