# Cross toolchain: Windows from Linux with clang and lld, on MinGW-w64's headers,
# import libraries and C++ runtime (the posix-thread build of its GCC).
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)

set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${TRELLWICK_MINGW_TARGET})
set(CMAKE_CXX_COMPILER_TARGET ${TRELLWICK_MINGW_TARGET})
find_program(CMAKE_RC_COMPILER NAMES llvm-windres llvm-windres-14 REQUIRED)
find_program(CMAKE_AR NAMES llvm-ar llvm-ar-14 REQUIRED)
find_program(CMAKE_RANLIB NAMES llvm-ranlib llvm-ranlib-14 REQUIRED)
# The resource scripts are UTF-8, which llvm-windres takes only from its
# option: it passes over their "#pragma code_page".
if(TRELLWICK_MINGW_TARGET MATCHES "^x86_64")
  set(CMAKE_RC_FLAGS_INIT "--target=pe-x86-64 --codepage=65001")
else()
  set(CMAKE_RC_FLAGS_INIT "--target=pe-i386 --codepage=65001")
endif()
set(CMAKE_SYSROOT /usr/${TRELLWICK_MINGW_TARGET})

# The C++ runtime lives with MinGW-w64's GCC, which clang does not look for.
file(GLOB gccLibDirs LIST_DIRECTORIES true /usr/lib/gcc/${TRELLWICK_MINGW_TARGET}/*-posix)
list(SORT gccLibDirs COMPARE NATURAL ORDER DESCENDING)
list(GET gccLibDirs 0 gccLibDir)
set(cxxHeaders ${gccLibDir}/include/c++)
# As standard include directories, so that a CMAKE_CXX_FLAGS of the caller's
# own cannot drop them.
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES
    ${cxxHeaders} ${cxxHeaders}/${TRELLWICK_MINGW_TARGET} ${cxxHeaders}/backward)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld -L${gccLibDir}")
# A static libstdc++ of the posix thread model needs winpthreads after it.
set(CMAKE_CXX_STANDARD_LIBRARIES "-lpthread")
# The release package strips the program with the strip that knows lld's output.
find_program(CMAKE_STRIP NAMES llvm-strip llvm-strip-14 REQUIRED)
