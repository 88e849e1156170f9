#!/usr/bin/env bash
# Checks the release package of one build (x86 or x64): its name carries the
# project version, it holds exactly the program, README.md and PICTURES.txt,
# the program is stripped and for the processor of the build, and it starts
# under Wine from a folder of its own and ends with the close box's exit code.
# Run by the test command, which has made the package and started Wine.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

preset="$1"
BUILD="$ROOT/build/$preset"
case "$preset" in
  x86*) system=win32 format=pei-i386 target=i686-w64-mingw32 ;;
  x64*) system=win64 format=pei-x86-64 target=x86_64-w64-mingw32 ;;
  *) echo "no package for build $preset" >&2; exit 2 ;;
esac
version=$(sed -n 's/^project(Trellwick VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")
zip="$BUILD/Trellwick-$version-$system.zip"
# The same reader for the builds of both compilers.
objdump="$target-objdump"

fail() { echo "$zip: $*" >&2; exit 1; }

[ -n "$version" ] || fail "no version in CMakeLists.txt"
[ -f "$zip" ] || fail "missing"
names=$(unzip -Z1 "$zip" | LC_ALL=C sort | tr '\n' ' ')
[ "$names" = "PICTURES.txt README.md Trellwick.exe " ] || fail "holds: $names"

unpacked="$BUILD/package-check"
rm -rf "$unpacked"
mkdir -p "$unpacked"
trap 'rm -rf "$unpacked"' EXIT
unzip -q "$zip" -d "$unpacked"
cmp -s "$unpacked/README.md" "$ROOT/README.md" || fail "README.md differs from the repository's"
cmp -s "$unpacked/PICTURES.txt" "$ROOT/res/PICTURES.txt" || fail "PICTURES.txt differs from the repository's"

exe="$unpacked/Trellwick.exe"
"$objdump" -f "$exe" | grep -q "file format $format\$" || fail "Trellwick.exe is not $format"
! "$objdump" -h "$exe" | grep -q ' \.debug' || fail "Trellwick.exe keeps debug sections"
"$objdump" -t "$exe" | grep -qx 'no symbols' || fail "Trellwick.exe keeps its symbol table"
built=$(stat -c %s "$BUILD/Trellwick.exe")
packed=$(stat -c %s "$exe")
[ "$packed" -le "$built" ] || fail "Trellwick.exe ($packed bytes) is larger than the build's ($built bytes)"
echo "$zip: ${names% }; Trellwick.exe $packed bytes, $built bytes as built"

# The packaged program on its own: its main dialog shows, and the close box ends it with 2.
timeout 60 wine "$exe" </dev/null >/dev/null 2>&1 &
program=$!
if ! wine "$BUILD/WindowTool.exe" wait Trellwick 30 </dev/null >/dev/null 2>&1; then
  kill "$program" 2>/dev/null || true
  fail "Trellwick.exe from the package showed no main dialog"
fi
wine "$BUILD/WindowTool.exe" close Trellwick </dev/null >/dev/null 2>&1 || fail "could not close the main dialog"
code=0
wait "$program" || code=$?
[ "$code" -eq 2 ] || fail "Trellwick.exe from the package ended with $code, not 2"
echo "$zip: Trellwick.exe started under Wine and ended with exit code 2"
