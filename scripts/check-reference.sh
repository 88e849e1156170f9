#!/usr/bin/env bash
# Builds the API reference of the kit's public headers with Doxygen
# (docs/Doxyfile) into build/reference/html, failing on any warning and on
# any public or protected member without a word of its own, constructors and
# destructors included: every class, function and member of the installed
# headers must say what it does. Also checks that Doxygen reads exactly the headers that the package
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
# Doxygen warns of no undocumented constructor or destructor without
# arguments: its XML output, read below, shows every member as it is.
if ! { cat docs/Doxyfile; echo "GENERATE_XML = YES"; echo "XML_OUTPUT = xml"; } | doxygen - >"$log" 2>&1; then
  cat "$log" >&2
  fault "doxygen failed"
elif [ -s "$log" ]; then
  cat "$log" >&2
  fault "doxygen warned"
fi
[ -f build/reference/html/index.html ] || fault "no build/reference/html/index.html"
# Every public or protected member of the reference says what it does.
undocumented=$(python3 - build/reference/xml <<'PYTHON'
import glob, sys
import xml.etree.ElementTree as tree

def said(member, tag):
    part = member.find(tag)
    return part is not None and "".join(part.itertext()).strip() != ""

for name in sorted(glob.glob(sys.argv[1] + "/*.xml")):
    for compound in tree.parse(name).getroot().iter("compounddef"):
        for member in compound.iter("memberdef"):
            if member.get("prot") == "private" or member.get("kind") == "friend":
                continue
            if not any(said(member, tag) for tag in ("briefdescription", "detaileddescription", "inbodydescription")):
                where = member.find("location")
                print("%s:%s: %s::%s is not documented" % (where.get("file"), where.get("line"),
                                                          compound.findtext("compoundname"), member.findtext("name")))
PYTHON
) || fault "the reference's XML could not be read"
[ -z "$undocumented" ] || fault "$(echo "$undocumented" | sort -u)"
rm -rf build/reference/xml
[ $status -eq 0 ] && echo "API reference of $(echo "$installed" | wc -l) headers without a warning: build/reference/html/index.html"
exit $status
