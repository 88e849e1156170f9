#!/usr/bin/env bash
# Keeps docs/architecture.md true to the code: every path it names exists,
# every name in backquotes appears in one of the files its paragraph names, the
# picture's nodes name files that exist and names found in them, and the
# committed SVG is what scripts/make-architecture.sh makes from the .dot
# source. Also checks that the README, the pages its long sections moved to
# and the guide name the packages by the project version, link only what
# exists and name only paths that exist, that a link to a heading finds it and
# the guide's contents list its sections, and that the code of
# docs/using-the-controls.md is the example's.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"
page=docs/architecture.md
source_dot=docs/architecture.dot
picture=docs/architecture.svg
status=0
fault() { echo "$*" >&2; status=1; }

# A name is found when each part of Class::Member is a word of one of the files.
found_in() {
  local name="$1" part file hit
  shift
  name="${name%()}"
  for part in ${name//::/ }; do
    hit=
    for file in "$@"; do
      if grep -qw -- "$part" "$file"; then hit=1; break; fi
    done
    [ -n "$hit" ] || return 1
  done
}

is_path() { [[ "$1" == */* && "$1" != *" "* ]]; }

# Paragraph number and each backquoted text of it, one per line.
tokens=$(awk 'BEGIN { RS = "" } {
  text = $0
  while (match(text, /`[^`]+`/)) {
    print NR "\t" substr(text, RSTART + 1, RLENGTH - 2)
    text = substr(text, RSTART + RLENGTH)
  }
}' "$page")
for paragraph in $(cut -f1 <<<"$tokens" | sort -un); do
  files=()
  names=()
  while IFS=$'\t' read -r number token; do
    [ "$number" = "$paragraph" ] || continue
    if is_path "$token"; then
      if [ -e "$token" ]; then files+=("$token"); else fault "$page names $token, which does not exist"; fi
    elif [[ "$token" =~ ^[A-Za-z_][A-Za-z0-9_:]*(\(\))?$ ]]; then
      names+=("$token")
    fi
  done <<<"$tokens"
  [ ${#files[@]} -gt 0 ] || continue
  for name in "${names[@]}"; do
    found_in "$name" "${files[@]}" || fault "$page: $name is in none of ${files[*]}"
  done
done

# Links and pictures of the page, relative to its folder.
for target in $(grep -o '](\([^)]*\))' "$page" | sed 's/^](\(.*\))$/\1/'); do
  case "$target" in
    *://*) ;;
    *) [ -e "docs/$target" ] || fault "$page links $target, which does not exist" ;;
  esac
done

grep -qiwE 'spec|specification|part [0-9]' "$page" && fault "$page refers to the design documents"

# Each node of the picture: its files exist and hold its Class::Member names.
while IFS= read -r line; do
  files=()
  for path in $(grep -oE '[a-z]+/[A-Za-z]+\.(cpp|h)' <<<"$line"); do
    if [ -e "$path" ]; then files+=("$path"); else fault "$source_dot names $path, which does not exist"; fi
  done
  [ ${#files[@]} -gt 0 ] || continue
  for name in $(grep -oE '[A-Za-z_]+::[A-Za-z_]+' <<<"$line"); do
    found_in "$name" "${files[@]}" || fault "$source_dot: $name is in none of ${files[*]}"
  done
done < <(grep -E 'label="' "$source_dot" | sed 's/\\n/ /g')

if ! dot -Tsvg "$source_dot" | cmp -s - "$picture"; then
  fault "$picture is not what $source_dot makes: run scripts/make-architecture.sh"
fi

version=$(sed -n 's/^project(Trellwick VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
# The README and the pages its sections moved to: the packages by the
# project version, every link and picture there, every path named.
pages=(README.md docs/kit.md docs/screen-readers.md docs/languages.md docs/scaling.md docs/windows-only.md
       docs/performance.md docs/reliability.md docs/using-the-controls.md)
named=$(grep -ohE 'Trellwick-(kit-)?[0-9][0-9.]*[0-9]-win(32|64)(-[a-z]+)?\.zip' "${pages[@]}" | sort -u || true)
[ -n "$named" ] || fault "README.md names no package"
for package in $named; do
  case "$package" in
    "Trellwick-$version-win32.zip"|"Trellwick-$version-win64.zip") ;;
    "Trellwick-kit-$version-win32-gcc.zip"|"Trellwick-kit-$version-win32-clang.zip") ;;
    "Trellwick-kit-$version-win64-gcc.zip"|"Trellwick-kit-$version-win64-clang.zip") ;;
    *) fault "README.md or a page of docs/ names $package; the project version is $version" ;;
  esac
done
for file in "${pages[@]}"; do
  [ -f "$file" ] || { fault "$file is gone"; continue; }
  folder=$(dirname "$file")
  for target in $(grep -o '](\([^)]*\))' "$file" | sed 's/^](\(.*\))$/\1/'); do
    case "$target" in
      *://* | \#*) ;;
      *) [ -e "$folder/${target%%#*}" ] || fault "$file links $target, which does not exist" ;;
    esac
  done
  for token in $(grep -oE '`(app|bench|cmake|controls|dialogs|docs|examples|framework|res|scripts|tests)/[A-Za-z0-9_./-]*`' "$file" | tr -d '`'); do
    [ -e "$token" ] || fault "$file names $token, which does not exist"
  done
done

# The guide to the controls: each code block is an excerpt of the example
# program, found as consecutive lines of one of its files (indentation aside),
# and each path it names exists.
guide=docs/using-the-controls.md
excerpts=$(mktemp -d)
trap 'rm -rf "$excerpts"' EXIT
awk -v dir="$excerpts" '
  /^```/ {
    if (open) { close(file); open = 0 } else if ($0 != "```") { count++; file = dir "/" count; open = 1; printf "" > file }
    next
  }
  open { print > file }
' "$guide"
[ -n "$(ls "$excerpts")" ] || fault "$guide has no code excerpts"
for excerpt in "$excerpts"/*; do
  found=
  for file in examples/*.cpp examples/*.h examples/*.rc examples/*.manifest examples/CMakeLists.txt; do
    if awk 'function trim(s) { gsub(/^[ \t]+|[ \t]+$/, "", s); return s }
            NR == FNR { want[n++] = trim($0); next }
            { have[m++] = trim($0) }
            END {
              for (i = 0; i + n <= m; i++) {
                for (j = 0; j < n && have[i + j] == want[j]; j++) {}
                if (j == n) exit 0
              }
              exit 1
            }' "$excerpt" "$file"; then
      found=1
      break
    fi
  done
  [ -n "$found" ] || fault "$guide: this excerpt is in no file of examples/:
$(cat "$excerpt")"
done
for token in $(grep -oE '`(app|framework|controls|dialogs|examples|scripts|docs|tests|cmake|res)/[^` ]*`' "$guide" | tr -d '`'); do
  [ -e "$token" ] || fault "$guide names $token, which does not exist"
done

# Links to a heading (page.md#anchor, or #anchor within the page) find it,
# and the guide's contents list each of its sections.
anchors=$(python3 - "${pages[@]}" <<'PYTHON'
import os, re, sys

def anchor(heading):
    return re.sub(r"[^\w\- ]", "", heading.strip().lower()).replace(" ", "-")

def headings(path):
    with open(path, encoding="utf-8") as page:
        return [line[2:].lstrip("#").strip() for line in page if re.match(r"#+ ", line)]

for path in sys.argv[1:]:
    with open(path, encoding="utf-8") as page:
        text = page.read()
    for target, name in re.findall(r"\]\(([^)#]*)#([^)]+)\)", text):
        file = os.path.normpath(os.path.join(os.path.dirname(path), target)) if target else path
        if os.path.exists(file) and name not in [anchor(h) for h in headings(file)]:
            print("%s links %s#%s, a heading that is not there" % (path, target, name))
guide = "docs/using-the-controls.md"
with open(guide, encoding="utf-8") as page:
    text = page.read()
listed = re.findall(r"^- \[[^\]]*\]\(#([^)]+)\)", text, re.M)
for heading in re.findall(r"^## (.+)$", text, re.M):
    if heading != "Contents" and anchor(heading) not in listed:
        print("%s: its contents do not list the section %s" % (guide, heading))
PYTHON
)
[ -z "$anchors" ] || fault "$anchors"

# The kit zip's README.txt: each page of docs/ it names is one the zip ships
# (TRELLWICK_KIT_DOCS of cmake/TrellwickKit.cmake), and each link of a
# shipped page leads to another shipped file, so that the zip's guide holds
# together without the repository. (scripts/check-example.sh reads the zip itself.)
kitReadme=cmake/kit-README.txt.in
shipped=$(sed -n '/^set(TRELLWICK_KIT_DOCS/,/^)/p' cmake/TrellwickKit.cmake | grep -oE 'docs/[A-Za-z0-9_.-]+' | sort -u)
[ -n "$shipped" ] || fault "cmake/TrellwickKit.cmake ships no pages of docs/ in the kit zip"
for path in $(grep -oE '(^|[ (])docs/[A-Za-z0-9_.-]*[A-Za-z0-9_]' "$kitReadme" | sed 's/^[ (]//' | sort -u); do
  grep -qx "$path" <<<"$shipped" || fault "$kitReadme names $path, which the kit zip does not ship"
done
for kitPage in $(grep '\.md$' <<<"$shipped"); do
  [ -f "$kitPage" ] || { fault "the kit zip ships $kitPage, which does not exist"; continue; }
  for link in $(grep -o '](\([^)]*\))' "$kitPage" | sed 's/^](\([^)#]*\).*/\1/' | grep -v '://' | grep . || true); do
    grep -qx "docs/$link" <<<"$shipped" || fault "$kitPage links $link, which the kit zip does not ship beside it"
  done
done

[ $status -eq 0 ] && echo "$page, its picture, the README's and the pages' package names, links and paths, and the excerpts of $guide match the code"
exit $status
