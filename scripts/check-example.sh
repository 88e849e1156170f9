#!/usr/bin/env bash
# Uses the kit of one build (x86, x64, x86-clang or x64-clang) as another
# program would. Installs it into a temporary prefix with `cmake --install`,
# builds the example in examples/ against it with find_package and the
# build's toolchain (warnings as errors), checks that the example imports only
# system DLLs, and drives it under Wine with real input
# (tests/tools/ExampleDriver.cpp): resize by the grip, a click on the link,
# the checks, Done and its exit code. The driver's picture of the example is
# saved as build/<preset>/example.png. Then the example is built once more
# from the checkout itself, by add_subdirectory, which must give the same
# target names and leave the demo, its tests and benchmarks out.
# Run by the test command, which has built the preset and started the
# display and Wine (DISPLAY and WINEPREFIX set).
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

preset="$1"
BUILD="$ROOT/build/$preset"
case "$preset" in
  x86) toolchain=i686-w64-mingw32 objdump=i686-w64-mingw32-objdump ;;
  x64) toolchain=x86_64-w64-mingw32 objdump=x86_64-w64-mingw32-objdump ;;
  x86-clang) toolchain=i686-w64-mingw32-clang objdump=i686-w64-mingw32-objdump ;;
  x64-clang) toolchain=x86_64-w64-mingw32-clang objdump=x86_64-w64-mingw32-objdump ;;
  *) echo "no build $preset" >&2; exit 2 ;;
esac
fail() { echo "example of $preset: $*" >&2; exit 1; }
[ -f "$BUILD/ExampleDriver.exe" ] || fail "build/$preset has no ExampleDriver.exe: build the preset first"

work=$(mktemp -d "$BUILD/example-check.XXXXXX")
trap '[ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
configure() {
  cmake -S "$1" -B "$2" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/$toolchain.cmake" -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror" "${@:3}" >"$work/log" 2>&1 \
    || { cat "$work/log" >&2; fail "configuring $1 failed"; }
}
compile() {
  cmake --build "$1" -j 4 >"$work/log" 2>&1 || { cat "$work/log" >&2; fail "building $1 failed"; }
}

cmake --install "$BUILD" --prefix "$work/prefix" >"$work/log" 2>&1 || { cat "$work/log" >&2; fail "install failed"; }
configure "$ROOT/examples" "$work/example" -DCMAKE_PREFIX_PATH="$work/prefix"
compile "$work/example"
exe="$work/example/FerryLandings.exe"
sh "$ROOT/tests/check-imports.sh" "$objdump" "$exe" >"$work/log" || { cat "$work/log" >&2; fail "imports more than system DLLs"; }
echo "example of $preset: built against the installed package, $(stat -c %s "$exe") bytes, system DLLs only"
# Wine scales no program as a bitmap, so only the manifest in the program shows it.
grep -aq '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true</dpiAware>' "$exe" \
  || fail "the example's manifest declares no DPI awareness: Windows would stretch it as a bitmap"

picture="$BUILD/example.png"
rm -f "$picture"
wine "$BUILD/ExampleDriver.exe" "$(winepath -w "$exe")" "$(winepath -w "$work/example.bmp")" </dev/null \
  || fail "the driven example did not do what its user sees"
convert "$work/example.bmp" "$picture"
echo "example of $preset: picture in $picture"

# The checkout added by add_subdirectory: a find_package redirect stands for
# the package, so that the example's own CMakeLists.txt serves unchanged.
mkdir -p "$work/checkout"
cat >"$work/checkout/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.24)
project(TrellwickCheckout LANGUAGES CXX RC)
add_subdirectory("$ROOT" trellwick)
foreach(target Trellwick TrellwickDialogs TrellwickBench ProgramTests ExampleDriver)
  if(TARGET \${target})
    message(FATAL_ERROR "add_subdirectory made \${target}")
  endif()
endforeach()
file(WRITE "\${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/trellwick-config.cmake" "")
file(WRITE "\${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/trellwick-config-version.cmake"
  "set(PACKAGE_VERSION 1.0.0)\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n")
add_subdirectory("$ROOT/examples" example)
CMAKE
configure "$work/checkout" "$work/checkout/build"
compile "$work/checkout/build"
[ -f "$work/checkout/build/example/FerryLandings.exe" ] || fail "add_subdirectory built no example"
echo "example of $preset: built from the checkout by add_subdirectory, without the demo"
