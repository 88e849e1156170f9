#!/usr/bin/env bash
# Builds the API reference of the kit's public headers with Doxygen
# (docs/Doxyfile) into build/reference/html, failing on any warning and on
# any public or protected member without a word of its own, constructors and
# destructors included: every class, function and member of the installed
# headers must say what it does, in more words than its name. Also checks that Doxygen reads exactly the headers that the package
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
# And says more than its name: a brief whose every word is a word of the
# member's or its class's name ("Whether the button has the focus." for
# CEnhancedButton::IsFocused), or a single word ("Detach." for a destructor),
# tells the reader nothing.
restated=$(python3 - build/reference/xml <<'PYTHON'
import glob, re, sys
import xml.etree.ElementTree as tree

SMALL = {"a", "an", "the", "of", "to", "for", "this", "that", "is", "has", "have", "whether", "its", "it",
         "get", "gets", "set", "sets", "return", "returns", "and", "or", "on", "in", "with", "by"}

def words(name):
    return [w.lower() for w in re.findall(r"[A-Z]+(?![a-z])|[A-Z]?[a-z]+|[0-9]+", name)]

def matches(word, known):
    return any(word == k or (len(word) >= 4 and len(k) >= 4 and (word.startswith(k) or k.startswith(word)))
               for k in known)

for name in sorted(glob.glob(sys.argv[1] + "/*.xml")):
    for compound in tree.parse(name).getroot().iter("compounddef"):
        owner = compound.findtext("compoundname") or ""
        for member in compound.iter("memberdef"):
            if member.get("prot") == "private" or member.get("kind") == "friend":
                continue
            brief = "".join((member.find("briefdescription") or tree.Element("x")).itertext()).strip()
            detail = "".join((member.find("detaileddescription") or tree.Element("x")).itertext()).strip()
            if not brief or detail:
                continue
            said = [w for w in re.findall(r"[a-z0-9]+", brief.lower()) if w not in SMALL]
            known = words(member.findtext("name") or "") + words(owner.split("::")[-1])
            # One word alone ("Detach.", "ObjectWindowProc.") names what is called, not what it is for.
            if re.fullmatch(r"[A-Za-z_:~]+\.?", brief) or (said and all(matches(w, known) for w in said)):
                where = member.find("location")
                print("%s:%s: %s::%s says only its name: %s" % (where.get("file"), where.get("line"), owner,
                                                                member.findtext("name"), brief))
PYTHON
) || fault "the reference's XML could not be read"
[ -z "$restated" ] || fault "$(echo "$restated" | sort -u)"
[ -z "$undocumented" ] || fault "$(echo "$undocumented" | sort -u)"
rm -rf build/reference/xml
[ $status -eq 0 ] && echo "API reference of $(echo "$installed" | wc -l) headers without a warning: build/reference/html/index.html"
exit $status
