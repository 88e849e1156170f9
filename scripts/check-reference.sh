#!/usr/bin/env bash
# Builds the API reference of the kit's public headers with Doxygen
# (docs/Doxyfile) into build/reference/html, failing on any warning: every
# public class, function and member of the installed headers must say what it
# does. Also checks that Doxygen reads exactly the headers that the package
# installs (cmake/TrellwickKit.cmake), so that neither list drifts.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"
status=0
fault() { echo "$*" >&2; status=1; }

installed=$(sed -n '/^set(TRELLWICK_PUBLIC_HEADERS/,/^)/p' cmake/TrellwickKit.cmake | grep -oE '[a-z]+/[A-Za-z]+\.h' | sort)
excluded=$(sed -n '/^EXCLUDE /,/^[A-Z_]* *=/p' docs/Doxyfile | grep -oE '[a-z]+/[A-Za-z]+\.h' | sort)
inputs=$(sed -n "s/^INPUT *= *//p" docs/Doxyfile | tr " " "\n" | grep -v "\.md$")
read=$(for folder in $inputs; do ls "$folder"/*.h; done | sort | comm -23 - <(echo "$excluded"))
[ "$read" = "$installed" ] || fault "docs/Doxyfile reads other headers than the package installs:
$(diff <(echo "$read") <(echo "$installed") || true)"

rm -rf build/reference
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! doxygen docs/Doxyfile >"$log" 2>&1; then
  cat "$log" >&2
  fault "doxygen failed"
elif [ -s "$log" ]; then
  cat "$log" >&2
  fault "doxygen warned"
fi
[ -f build/reference/html/index.html ] || fault "no build/reference/html/index.html"
[ $status -eq 0 ] && echo "API reference of $(echo "$installed" | wc -l) headers without a warning: build/reference/html/index.html"
exit $status
