#!/usr/bin/env bash
# Installs what is missing, builds Trellwick and its benchmark programs for x86
# and x64 (TRELLWICK_PRESETS picks other builds), runs the benchmark driver of
# each build under Wine on a display of its own and prints one line per figure
# with its budget and whether it holds. Every figure but the size is a ratio of
# two things measured side by side in the same run. Exits with 1 when a budget
# does not hold. With --short it runs small counts, as CI does, and fails only
# when a figure cannot be measured at all.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

mode=full
if [ "${1:-}" = --short ]; then mode=short; fi
presets=(${TRELLWICK_PRESETS:-x86 x64})

# The stripped size of the exe and its imports, from the build's own tools.
size_figures() {
  local dir="$ROOT/build/$1" strip objdump budget bytes verdict imports
  strip=$(sed -n 's/^CMAKE_STRIP:FILEPATH=//p' "$dir/CMakeCache.txt")
  objdump=$(sed -n 's/^CMAKE_OBJDUMP:FILEPATH=//p' "$dir/CMakeCache.txt")
  case "$1" in x64*) budget=128 ;; *) budget=100 ;; esac
  "$strip" -o "$dir/Trellwick-stripped.exe" "$dir/Trellwick.exe"
  bytes=$(stat -c %s "$dir/Trellwick-stripped.exe")
  verdict=holds
  if [ "$bytes" -gt $((budget * 1024)) ]; then verdict=FAILS; size_failed=1; fi
  printf '%-40s %14s   budget %-14s %s\n' "size.stripped Trellwick.exe" \
    "$(awk "BEGIN { printf \"%.1f KB\", $bytes / 1024 }")" "<= $budget KB" "$verdict"
  verdict=holds
  if ! imports=$(sh "$ROOT/tests/check-imports.sh" "$objdump" "$dir/Trellwick-stripped.exe"); then
    verdict=FAILS; size_failed=1
  fi
  printf '%-40s %14s   budget %-14s %s\n' "size.imports" \
    "$(printf '%s\n' "$imports" | grep -c '^system:') DLLs" "system only" "$verdict"
}

if [ -z "${TRELLWICK_BENCH_IN_SESSION:-}" ]; then
  ensure_packages
  for preset in "${presets[@]}"; do
    log "== build $preset"
    build "$preset"
  done
  trap stop_started EXIT
  export WINEPREFIX="$WINE_PREFIX"
  start_display
  start_wine desktop
fi

status=0
for preset in "${presets[@]}"; do
  printf '== %s, %s run\n' "$preset" "$mode"
  size_failed=
  size_figures "$preset"
  code=0
  if [ "$mode" = short ]; then
    wine "$ROOT/build/$preset/TrellwickBench.exe" --short </dev/null | tr -d '\r' || code=$?
  else
    wine "$ROOT/build/$preset/TrellwickBench.exe" </dev/null | tr -d '\r' || code=$?
  fi
  if [ "$code" -eq 2 ] || { [ "$mode" = full ] && { [ "$code" -ne 0 ] || [ -n "$size_failed" ]; }; }; then
    status=1
  fi
  code=0
  if [ "$mode" = short ]; then
    wine "$ROOT/build/$preset/TrellwickDpiBench.exe" --short </dev/null | tr -d '\r' || code=$?
  else
    wine "$ROOT/build/$preset/TrellwickDpiBench.exe" </dev/null | tr -d '\r' || code=$?
  fi
  if [ "$code" -eq 2 ] || { [ "$mode" = full ] && [ "$code" -ne 0 ]; }; then
    status=1
  fi
done
exit $status
