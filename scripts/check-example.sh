#!/usr/bin/env bash
# Uses the kit of one build (x86, x64, x86-clang or x64-clang) as other
# programs would, with either compiler. Installs it into a temporary prefix
# with `cmake --install` and checks that its libraries hold ordinary object
# code; builds the example in examples/ against it with find_package and the
# toolchain of each compiler, and without CMake by each compiler and
# pkg-config's flags alone (GCC without its linker plugin) and by Meson;
# unpacks the kit package and builds its own example against it, by CMake
# with the package's own toolchain files, by pkg-config and by Meson with its
# cross files, through the .pc files and through the CMake package.
# Every program is built with warnings as errors, must import only system
# DLLs and is driven under Wine with real input (tests/tools/ExampleDriver.cpp):
# Ferry Landings by the grip, a click on the link, the rating by a click and
# the keys, the checks, Done and its exit code; Tide Board, the program of its own windows, by its link before
# and after the label is replaced, the reflected tree's colours, the checks,
# Post and its exit code.
# The driver's picture of the first is saved as build/<preset>/example.png.
# Then the example is built once more from the checkout itself, by
# add_subdirectory, which must give the same target names and leave the
# demo, its tests and benchmarks out.
# Run by the test command, which has built the preset with its kit package
# and started the display and Wine (DISPLAY and WINEPREFIX set).
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

preset="$1"
BUILD="$ROOT/build/$preset"
case "$preset" in
  x86 | x86-clang) target=i686-w64-mingw32 system=win32 ;;
  x64 | x64-clang) target=x86_64-w64-mingw32 system=win64 ;;
  *) echo "no build $preset" >&2; exit 2 ;;
esac
case "$preset" in
  *-clang) kitCompiler=clang otherCompiler=gcc ;;
  *) kitCompiler=gcc otherCompiler=clang ;;
esac
objdump=$target-objdump
version=$(sed -n 's/^project(Trellwick VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")
package=Trellwick-kit-$version-$system-$kitCompiler
fail() { echo "example of $preset: $*" >&2; exit 1; }
[ -f "$BUILD/ExampleDriver.exe" ] || fail "build/$preset has no ExampleDriver.exe: build the preset first"
[ -f "$BUILD/$package.zip" ] || fail "build/$preset has no $package.zip: build its kit-package target first"

work=$(mktemp -d "$BUILD/example-check.XXXXXX")
trap '[ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
run_logged() {
  local log=$1
  shift
  "$@" >"$log" 2>&1 || { cat "$log" >&2; return 1; }
}

# The toolchain files of the checkout, or of the kit in the folder given.
toolchain_of() {
  local folder=${2:-$ROOT/cmake}
  case "$1" in
    gcc) echo "$folder/$target.cmake" ;;
    clang) echo "$folder/$target-clang.cmake" ;;
  esac
}
# The compiler as each toolchain file sets it up, for builds without CMake.
gccLibDir=$(ls -d /usr/lib/gcc/"$target"/*-posix | sort -V | tail -n 1)
compiler_of() {
  case "$1" in
    gcc) echo "$target-g++-posix" ;;
    clang) echo "clang++ --target=$target --sysroot=/usr/$target -isystem $gccLibDir/include/c++" \
                "-isystem $gccLibDir/include/c++/$target -isystem $gccLibDir/include/c++/backward" \
                "-fuse-ld=lld -L$gccLibDir" ;;
  esac
}

# Builds the example in SOURCE against the kit in PREFIX with COMPILER's
# toolchain (from the folder TOOLCHAINS, the checkout's without it) and
# find_package, into DIR.
build_with_cmake() {
  local source=$1 prefix=$2 dir=$3 compiler=$4 toolchains=${5:-}
  run_logged "$dir.log" cmake -S "$source" -B "$dir" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$(toolchain_of "$compiler" $toolchains)" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror" || return 1
  run_logged "$dir.log" cmake --build "$dir" -j 2
}

# Builds the example in SOURCE with COMPILER and the flags of the .pc files in
# PCDIR alone, into DIR; further arguments go to the compiler.
build_with_pkg_config() {
  local source=$1 pcdir=$2 dir=$3 compiler=$4 cflags libs
  shift 4
  mkdir -p "$dir"
  # Only the kit's own .pc files, none of the build machine's.
  cflags=$(PKG_CONFIG_LIBDIR="$pcdir" PKG_CONFIG_PATH= pkg-config --cflags trellwick-controls) || return 1
  libs=$(PKG_CONFIG_LIBDIR="$pcdir" PKG_CONFIG_PATH= pkg-config --static --libs trellwick-controls) || return 1
  # The .pc files give every library of a static link, the C++ run time's too.
  run_logged "$dir.log" "$target-windres" -I"$source" "$source/FerryLandings.rc" -O coff -o "$dir/FerryLandings.res.o" &&
    run_logged "$dir.log" $(compiler_of "$compiler") -std=c++17 -Os -Wall -Wextra -Werror "$@" $cflags \
      "$source/WinMain.cpp" "$source/LandingsDialog.cpp" "$source/ColorSwatch.cpp" "$source/ToggleSwitch.cpp" "$source/StarRating.cpp" "$dir/FerryLandings.res.o" \
      -o "$dir/FerryLandings.exe" -mwindows -static $libs &&
    run_logged "$dir.log" "$target-windres" -I"$source" "$source/TideBoard.rc" -O coff -o "$dir/TideBoard.res.o" &&
    run_logged "$dir.log" $(compiler_of "$compiler") -std=c++17 -Os -Wall -Wextra -Werror "$@" $cflags \
      "$source/TideBoard.cpp" "$dir/TideBoard.res.o" -o "$dir/TideBoard.exe" -mwindows -static $libs
}

# Builds the example in SOURCE by Meson, with its cross file for COMPILER
# and the kit in PREFIX, into DIR, by the kit's .pc files or, with "cmake"
# as the fifth argument, by its CMake package; warnings are errors.
build_with_meson() {
  local source=$1 prefix=$2 dir=$3 compiler=$4 way=${5:-pkg-config} cross
  cross="$source/meson/$target.ini"
  [ "$compiler" = clang ] && cross="$source/meson/$target-clang.ini"
  run_logged "$dir.log" env PKG_CONFIG_PATH= meson setup "$dir" "$source" --cross-file "$cross" -Dkit="$way" \
    --pkg-config-path "$prefix/lib/pkgconfig" --cmake-prefix-path "$prefix" -Dwerror=true &&
    run_logged "$dir.log" meson compile -C "$dir" -j 2
}

# The installed kit: ordinary object code in both libraries, no compiler's
# intermediate code (GCC's .gnu.lto_ sections, LLVM bitcode) that only the
# same compiler could link.
run_logged "$work/install.log" cmake --install "$BUILD" --prefix "$work/prefix" || fail "install failed"
for library in libTrellwickFramework.a libTrellwickControls.a; do
  archive="$work/prefix/lib/$library"
  members=$(ar t "$archive" | wc -l)
  coff=$("$objdump" -f "$archive" 2>/dev/null | grep -c 'file format pe-' || true)
  [ "$coff" -eq "$members" ] || fail "$library: $coff of its $members members are objects of the processor"
  sections=$("$objdump" -h "$archive")
  ! grep -q '\.gnu\.lto_' <<<"$sections" || fail "$library holds link-time code"
  awk '$2 ~ /^\.text/ && $3 !~ /^0+$/ { code = 1 } END { exit !code }' <<<"$sections" || fail "$library holds no code"
done
echo "example of $preset: the installed libraries hold ordinary object code"

# The kit package: its one folder holds the install, the example and its README.
unzip -q "$BUILD/$package.zip" -d "$work/zip"
[ "$(ls "$work/zip")" = "$package" ] || fail "$package.zip does not hold the one folder $package"
unpacked="$work/zip/$package"
for file in README.txt include/trellwick/controls/LinkLabel.h example/TideBoard.cpp lib/libTrellwickFramework.a lib/libTrellwickControls.a \
            lib/cmake/Trellwick/TrellwickConfig.cmake lib/pkgconfig/trellwick-framework.pc \
            lib/pkgconfig/trellwick-controls.pc example/CMakeLists.txt example/LandingsDialog.cpp \
            toolchain/$target.cmake toolchain/$target-clang.cmake toolchain/mingw-common.cmake \
            example/meson.build example/meson/$target.ini example/meson/$target-clang.ini; do
  [ -f "$unpacked/$file" ] || fail "$package.zip has no $file"
done
diff -r "$work/prefix" "$unpacked" | grep -v "^Only in $unpacked: \(README.txt\|example\|toolchain\|docs\|reference\)$" | grep -q . &&
  fail "$package.zip holds another kit than cmake --install"
diff -r "$ROOT/examples" "$unpacked/example" >/dev/null || fail "$package.zip's example differs from examples/"
# Every path README.txt names is in the zip, and every link of the guide's
# pages there leads to a file beside them.
for path in $(grep -oE '(^|[ (])(docs|example|reference|toolchain|lib|include)/[A-Za-z0-9_./-]*[A-Za-z0-9_]' "$unpacked/README.txt" |
              sed 's/^[ (]//' | sort -u); do
  [ -e "$unpacked/$path" ] || fail "$package.zip's README.txt names $path, which the zip does not hold"
done
for page in "$unpacked"/docs/*.md; do
  for link in $(grep -o '](\([^)]*\))' "$page" | sed 's/^](\([^)#]*\).*/\1/' | grep -v '://' | grep .); do
    [ -e "$unpacked/docs/$link" ] || fail "$package.zip: docs/${page##*/} links $link, which the zip does not hold"
  done
done
[ -f "$unpacked/reference/index.html" ] || fail "$package.zip holds no API reference"

# Each installed header alone, as a user includes it (<trellwick/...>, with
# the kit's include folder the only one named), by both compilers, from the
# install and from the unpacked package: a header that includes another by a
# path that works only in the checkout fails here.
compile_header() {
  local prefix=$1 compiler=$2 header=$3 quiet=
  # The link options of clang's command line have nothing to do here.
  [ "$compiler" = clang ] && quiet=-Wno-unused-command-line-argument
  echo "#include <trellwick/$header>" |
    $(compiler_of "$compiler") $quiet -x c++ -std=c++11 -fsyntax-only -Wall -Wextra -Werror -I"$prefix/include" - 2>&1 |
    sed "s|^|$compiler, $prefix: |"
  return "${PIPESTATUS[1]}"
}
export -f compile_header compiler_of
export target gccLibDir
headers=$(cd "$work/prefix/include/trellwick" && find . -name '*.h' | sed 's|^\./||' | sort)
[ "$(echo "$headers" | wc -l)" -ge 30 ] || fail "the install holds only $(echo "$headers" | wc -l) headers"
for prefix in "$work/prefix" "$unpacked"; do
  for compiler in gcc clang; do
    echo "$headers" | sed "s|^|$prefix $compiler |"
  done
done | xargs -P 4 -L 1 bash -c 'compile_header "$0" "$1" "$2"' >"$work/headers.log" 2>&1 ||
  { cat "$work/headers.log" >&2; fail "an installed header does not compile alone as a user includes it"; }
echo "example of $preset: each of $(echo "$headers" | wc -l) installed headers compiles alone, by GCC and clang, from the install and the package"

# The programs, built side by side: "name: how", each into $work/name.
builds=(
  "cmake-$kitCompiler: by CMake with $kitCompiler against the installed kit"
  "cmake-$otherCompiler: by CMake with $otherCompiler against the installed kit"
  "pkg-config-gcc: by GCC without its linker plugin and pkg-config against the installed kit"
  "pkg-config-clang: by clang and pkg-config against the installed kit"
  "zip-cmake-$otherCompiler: by CMake with $otherCompiler against the unpacked kit package"
  "zip-pkg-config-$kitCompiler: by $kitCompiler and pkg-config against the unpacked kit package"
  "meson-$otherCompiler: by Meson with $otherCompiler against the installed kit"
  "zip-meson-$kitCompiler: by Meson with $kitCompiler against the unpacked kit package"
  "zip-meson-cmake-$otherCompiler: by Meson's CMake dependency with $otherCompiler against the unpacked kit package"
)
build_one() {
  local name=$1 dir="$work/$1"
  case "$name" in
    cmake-*) build_with_cmake "$ROOT/examples" "$work/prefix" "$dir" "${name#cmake-}" ;;
    pkg-config-gcc) build_with_pkg_config "$ROOT/examples" "$work/prefix/lib/pkgconfig" "$dir" gcc -fno-use-linker-plugin ;;
    pkg-config-*) build_with_pkg_config "$ROOT/examples" "$work/prefix/lib/pkgconfig" "$dir" "${name#pkg-config-}" ;;
    zip-cmake-*) build_with_cmake "$unpacked/example" "$unpacked" "$dir" "${name#zip-cmake-}" "$unpacked/toolchain" ;;
    zip-pkg-config-*) build_with_pkg_config "$unpacked/example" "$unpacked/lib/pkgconfig" "$dir" "${name#zip-pkg-config-}" ;;
    meson-*) build_with_meson "$ROOT/examples" "$work/prefix" "$dir" "${name#meson-}" ;;
    zip-meson-cmake-*) build_with_meson "$unpacked/example" "$unpacked" "$dir" "${name#zip-meson-cmake-}" cmake ;;
    zip-meson-*) build_with_meson "$unpacked/example" "$unpacked" "$dir" "${name#zip-meson-}" ;;
  esac
}
pids=()
for entry in "${builds[@]}"; do
  build_one "${entry%%:*}" &
  pids+=($!)
done
for i in "${!builds[@]}"; do
  wait "${pids[$i]}" || fail "the example could not be built ${builds[$i]#*: }"
done

picture="$BUILD/example.png"
rm -f "$picture"
for entry in "${builds[@]}"; do
  name=${entry%%:*}
  # Each program with the exit code its driving ends with.
  for program in FerryLandings:53 TideBoard:23; do
    exe="$work/$name/${program%:*}.exe"
    sh "$ROOT/tests/program/check-imports.sh" "$objdump" "$exe" >"$work/imports.log" ||
      { cat "$work/imports.log" >&2; fail "${program%:*} built ${entry#*: } imports more than system DLLs"; }
    # Wine scales no program as a bitmap, so only the manifest in the program shows it.
    grep -aq '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true</dpiAware>' "$exe" ||
      fail "${program%:*} built ${entry#*: } declares no DPI awareness: Windows would stretch it as a bitmap"
    shot=
    [ "${program%:*}" != FerryLandings ] || [ -e "$picture" ] || shot=$(winepath -w "$work/example.bmp")
    wine "$BUILD/ExampleDriver.exe" "$(winepath -w "$exe")" ${shot:+"$shot"} </dev/null ||
      fail "${program%:*} built ${entry#*: } did not do what its user sees"
    [ -z "$shot" ] || convert "$work/example.bmp" "$picture"
    echo "example of $preset: ${program%:*} built ${entry#*: }, $(stat -c %s "$exe") bytes, system DLLs only," \
      "driven to exit code ${program#*:}"
  done
done
echo "example of $preset: picture in $picture"

# A program written against the kit 1.x (tests/tools/KitOneProgram.cpp),
# built by each compiler and pkg-config against the installed kit with the
# guide's one line: it compiles, its only warnings are the deprecations, each
# naming what took the call's place, and each old call still does its work.
for compiler in gcc clang; do
  dir="$work/kit-one-$compiler"
  mkdir -p "$dir"
  cflags=$(PKG_CONFIG_LIBDIR="$work/prefix/lib/pkgconfig" PKG_CONFIG_PATH= pkg-config --cflags trellwick-controls)
  libs=$(PKG_CONFIG_LIBDIR="$work/prefix/lib/pkgconfig" PKG_CONFIG_PATH= pkg-config --static --libs trellwick-controls)
  quiet=
  [ "$compiler" = clang ] && quiet=-Wno-unused-command-line-argument
  $(compiler_of "$compiler") $quiet -std=c++17 -Os -Wall -Wextra -Werror -Wno-error=deprecated-declarations $cflags \
    "$ROOT/tests/tools/KitOneProgram.cpp" -o "$dir/KitOneProgram.exe" -mwindows -static $libs >"$dir.log" 2>&1 ||
    { cat "$dir.log" >&2; fail "a 1.x program does not build with $compiler and the guide's one line"; }
  warnings=$(grep -c 'warning:' "$dir.log" || true)
  named=$(grep 'warning:' "$dir.log" | grep -c 'deprecated: .*since 2\.0' || true)
  [ "$warnings" -gt 0 ] && [ "$warnings" = "$named" ] ||
    { cat "$dir.log" >&2; fail "a 1.x program built with $compiler: $warnings warnings, $named of them deprecations that name their replacement"; }
  wine "$dir/KitOneProgram.exe" </dev/null || fail "a 1.x program built with $compiler did not do its work"
  echo "example of $preset: a 1.x program built by $compiler with $named deprecation warnings, each naming its replacement, and ran"
done

# The checkout added by add_subdirectory: a find_package redirect stands for
# the package, so that the example's own CMakeLists.txt serves unchanged.
mkdir -p "$work/checkout"
cat >"$work/checkout/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.24)
project(TrellwickCheckout LANGUAGES CXX RC)
add_subdirectory("$ROOT" trellwick)
foreach(target Trellwick TrellwickDialogs TrellwickDemoKit TrellwickBench ProgramTests ExampleDriver)
  if(TARGET \${target})
    message(FATAL_ERROR "add_subdirectory made \${target}")
  endif()
endforeach()
file(WRITE "\${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/trellwick-config.cmake" "")
file(WRITE "\${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/trellwick-config-version.cmake"
  "set(PACKAGE_VERSION $version)\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n")
add_subdirectory("$ROOT/examples" example)
CMAKE
build_with_cmake "$work/checkout" "" "$work/checkout/build" "$kitCompiler" || fail "the checkout could not be built"
for program in FerryLandings TideBoard; do
  [ -f "$work/checkout/build/example/$program.exe" ] || fail "add_subdirectory built no $program"
done
echo "example of $preset: built from the checkout by add_subdirectory, without the demo"
