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
  budget=128
  "$strip" -o "$dir/Trellwick-stripped.exe" "$dir/Trellwick.exe"
  bytes=$(stat -c %s "$dir/Trellwick-stripped.exe")
  verdict=holds
  if [ "$bytes" -gt $((budget * 1024)) ]; then verdict=FAILS; size_failed=1; fi
  printf '%-40s %14s   budget %-14s %s\n' "size.stripped Trellwick.exe" \
    "$(awk "BEGIN { printf \"%.1f KB\", $bytes / 1024 }")" "<= $budget KB" "$verdict"
  verdict=holds
  if ! imports=$(sh "$ROOT/tests/program/check-imports.sh" "$objdump" "$dir/Trellwick-stripped.exe"); then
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
  trap 'stop_started; stop_desktops bench96 bench192 benchen benchhe benchja benchthemed benchhc' EXIT
  export WINEPREFIX="$WINE_PREFIX"
  start_display
  start_wine desktop
  if [ "$mode" = full ]; then
    # Desktops at 100% and at 200% for the scaled start, and of an English,
    # Hebrew and Japanese interface for the start in each language, copied
    # from the prefix while its services are down.
    wineserver -k </dev/null >/dev/null 2>&1 || true
    wineserver -w </dev/null >/dev/null 2>&1 || true
    mkdir -p "$DESKTOPS_DIR"
    make_locales
    start_desktop bench96 96
    start_desktop bench192 192
    start_desktop benchen 96 en_US
    start_desktop benchhe 96 he_IL
    start_desktop benchja 96 ja_JP
    # The light visual style, and a high-contrast scheme in the registry colours.
    start_desktop benchthemed 96 en_US light
    start_desktop benchhc 96 en_US high_contrast
    boot_wine
  fi
fi

# The start on one desktop against the start on another (the desktops
# benchNAME): the program's own clock, the two driven in turn, three times
# each, and the bare program's clock beside it. Arguments: the build, the two
# names, the figure's own two names and what the verdict is on: "program",
# the program's ratio, or "beyond-bare", the program's ratio over the bare
# program's, where the platform's own cost of the other desktop is large.
start_figure() {
  local preset=$1 base=$2 other=$3 otherName=$4 baseName=$5 verdictOn=$6 round desktop line
  local -A clocks=([$base]="" [$other]="") bareClocks=([$base]="" [$other]="")
  for round in 1 2 3; do
    for desktop in "$base" "$other"; do
      line=$(source "$DESKTOPS_DIR/bench$desktop.env" 2>/dev/null
             wine "$ROOT/build/$preset/TrellwickBench.exe" startup </dev/null | tr -d '\r' |
               sed -n 's|^startup.own clock program/bare *\([0-9.]*\)/\([0-9.]*\) ms.*|\1 \2|p')
      clocks[$desktop]+="${line% *} "
      bareClocks[$desktop]+="${line#* } "
    done
  done
  awk -v low="${clocks[$base]}" -v high="${clocks[$other]}" -v bareLow="${bareClocks[$base]}" \
      -v bareHigh="${bareClocks[$other]}" -v name="$otherName" -v baseName="$baseName" -v verdictOn="$verdictOn" '
    function median(text,   n, v, i, j, t) {
      n = split(text, v, " "); for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] + 0 < v[i] + 0) { t = v[i]; v[i] = v[j]; v[j] = t }
      return v[int((n + 1) / 2)] }
    BEGIN { a = median(low); b = median(high); c = median(bareLow); d = median(bareHigh)
      if (a <= 0 || b <= 0 || c <= 0 || d <= 0) { printf "startup.%s/%s own clock            -   not measured\n", name, baseName; exit 2 }
      r = b / a; bare = d / c; judged = verdictOn == "program" ? r : r / bare
      printf "%-40s %14s   (for the record)\n", "startup.own clock " name "/" baseName, sprintf("%.1f/%.1f ms", b, a)
      printf "%-40s %14s   (for the record)\n", "startup.bare program " name "/" baseName, sprintf("%.1f/%.1f ms", d, c)
      verdict = sprintf("budget %-14s %s", "<= 1.1x", judged <= 1.1 ? "holds" : "FAILS")
      printf "%-40s %14s   %s\n", "startup." name " ratio", sprintf("%.3fx", r), verdictOn == "program" ? verdict : "(for the record)"
      printf "%-40s %14s   (for the record)\n", "startup." name " ratio, bare program", sprintf("%.3fx", bare)
      if (verdictOn != "program")
        printf "%-40s %14s   %s\n", "startup." name " ratio beyond the bare", sprintf("%.3fx", judged), verdict
      exit judged <= 1.1 ? 0 : 1 }'
}

# The program's start against the bare program's on one desktop, the two
# driven in turn three times: the verdict on the median of the ratios.
own_figure() {
  local preset=$1 desktop=$2 name=$3 round ratios=""
  for round in 1 2 3; do
    ratios+=$(source "$DESKTOPS_DIR/bench$desktop.env" 2>/dev/null
              wine "$ROOT/build/$preset/TrellwickBench.exe" startup </dev/null | tr -d '\r' |
                sed -n 's|^startup.own clock program/bare *\([0-9.]*\)/\([0-9.]*\) ms.*|\1 \2|p' |
                awk '$2 > 0 { printf "%f ", $1 / $2 }')
  done
  awk -v ratios="$ratios" -v name="$name" '
    BEGIN { n = split(ratios, v, " ")
      if (n == 0) { printf "startup.%s own clock/bare            -   not measured\n", name; exit 2 }
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] + 0 < v[i] + 0) { t = v[i]; v[i] = v[j]; v[j] = t }
      r = v[int((n + 1) / 2)]
      printf "%-40s %14s   budget %-14s %s\n", "startup." name " own clock/bare", sprintf("%.3fx", r), "<= 1.15x", r <= 1.15 ? "holds" : "FAILS"
      exit r <= 1.15 ? 0 : 1 }'
}

# A benchmark program that measures the dialogs in its own process: false when
# a figure could not be measured, or in the full mode when a budget fails.
in_process_figures() {
  local code=0
  if [ "$mode" = short ]; then
    wine "$ROOT/build/$1/$2.exe" --short ${3:+"$3"} </dev/null | tr -d '\r' || code=$?
  else
    wine "$ROOT/build/$1/$2.exe" ${3:+"$3"} </dev/null | tr -d '\r' || code=$?
  fi
  [ "$code" -ne 2 ] && { [ "$mode" = short ] || [ "$code" -eq 0 ]; }
}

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
  if [ "$mode" = full ] && [ -e "$DESKTOPS_DIR/bench192.env" ]; then
    # At 200% against 100%, and in Hebrew and in Japanese against English.
    start_figure "$preset" 96 192 "192 DPI" "96 DPI" program || status=1
    # Wine draws a mirrored window at a cost of its own, which the bare
    # program with the same templates pays as well.
    start_figure "$preset" en he Hebrew English beyond-bare || status=1
    start_figure "$preset" en ja Japanese English program || status=1
    # With the light visual style against the bare dialog on the same
    # desktop; in a high-contrast scheme against the classic desktop (the
    # program there cannot learn that high contrast is on: Wine says off).
    own_figure "$preset" themed themed || status=1
    start_figure "$preset" 96 hc "high contrast" classic program || status=1
  fi
  in_process_figures "$preset" TrellwickColourBench || status=1
  if [ "$mode" = full ] && [ -e "$DESKTOPS_DIR/benchthemed.env" ]; then
    # The change of scale against the bare dialog on a classic desktop and
    # with the visual style on (Wine's own prefix has it on).
    (source "$DESKTOPS_DIR/bench96.env"; in_process_figures "$preset" TrellwickDpiBench classic) || status=1
    (source "$DESKTOPS_DIR/benchthemed.env"; in_process_figures "$preset" TrellwickDpiBench themed) || status=1
  else
    in_process_figures "$preset" TrellwickDpiBench || status=1
  fi
done
exit $status
