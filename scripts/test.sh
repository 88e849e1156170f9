#!/usr/bin/env bash
# Installs what is missing, builds Trellwick and its tests for each processor
# with GCC and with clang, and runs every test under Wine, the program tests
# on desktops of their own side by side; beside them it checks the
# architecture page, the guide and the API reference, the release package of
# each build and the example built on the installed kit, and runs the
# benchmarks of the first build once in their short mode. Arguments go to
# each CTest run (and leave the benchmarks out). TRELLWICK_PRESETS picks the
# builds, TRELLWICK_DESKTOPS the number of desktops at 96 DPI.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

presets=(${TRELLWICK_PRESETS:-x86 x64 x86-clang x64-clang})
run_started=$SECONDS
stage_times=()
stage_started=$SECONDS
end_stage() {
  stage_times+=("$1 $((SECONDS - stage_started)) s")
  stage_started=$SECONDS
}
report_times() {
  log "== wall time: ${stage_times[*]/%/,} whole run $((SECONDS - run_started)) s"
}

# Prefixes each line of a command's output with the name of its build.
labelled() {
  local label=$1
  shift
  "$@" 2>&1 | sed -u "s/^/[$label] /"
  return "${PIPESTATUS[0]}"
}

ensure_packages
end_stage install

trap stop_desktops EXIT
# The desktops are made while the builds run: lanes of CTest runs side by
# side, each with its share of the desktops at 96 DPI and one desktop of each
# other scale, running its builds' suites one after the other.
desktops=$(desktop_count)
lanes=${#presets[@]}
[ "$lanes" -le "$desktops" ] || lanes=$desktops
mkdir -p "$DESKTOPS_DIR"
make_desktops() {
  stop_desktops
  # The shared prefix: the template of the desktops, and where the tests that
  # need no desktop run.
  local started
  started=$(start_xvfb)
  printf 'export DISPLAY=:%s WINEPREFIX=%q\n' "${started#* }" "$WINE_PREFIX" >"$DESKTOPS_DIR/default.env"
  echo "${started%% *}" >"$DESKTOPS_DIR/default.xvfb"
  source "$DESKTOPS_DIR/default.env"
  start_wine desktop
  # The copies are taken from a prefix whose registry is saved and still.
  wineserver -k </dev/null >/dev/null 2>&1 || true
  wineserver -w </dev/null >/dev/null 2>&1 || true
  local lane n number=0 line entries
  make_locales
  for ((lane = 0; lane < lanes; lane++)); do
    entries=()
    for ((n = lane; n < desktops; n += lanes)); do
      number=$((number + 1))
      start_desktop "d$number" ${DESKTOP_KINDS[0]#* } &
      entries+=("desktop:d$number")
    done
    for line in "${DESKTOP_KINDS[@]:1}"; do
      number=$((number + 1))
      start_desktop "d$number" ${line#* } &
      entries+=("${line%% *}:d$number")
    done
    write_resource_spec "$DESKTOPS_DIR/lane$lane.json" "${entries[@]}"
  done
  # Desktops of their own for each build's checks and for the benchmarks,
  # which run beside the suites.
  : >"$DESKTOPS_DIR/checks.list"
  for ((n = 0; n <= ${#presets[@]}; n++)); do
    start_desktop "c$n" ${DESKTOP_KINDS[0]#* } &
    echo "c$n" >>"$DESKTOPS_DIR/checks.list"
  done
  wait
  boot_wine
  date +%s >"$DESKTOPS_DIR/ready"
}
desktops_started=$(date +%s)
make_desktops >"$DESKTOPS_DIR/make.log" 2>&1 &
desktops_job=$!

# Four builds at once fill the machine; one alone takes all of it. A half
# more jobs than cores: the long single-threaded links of the test programs
# leave cores idle otherwise.
jobs=$(( $(nproc) * 3 / 2 / ${#presets[@]} ))
[ "$jobs" -ge 4 ] || jobs=4
build_and_package() {
  build "$1" "$jobs"
  # The release package and the kit package, made with the README's commands.
  cmake --build --preset "$1" --target package kit-package >/dev/null
}
built=()
for preset in "${presets[@]}"; do
  labelled "$preset" build_and_package "$preset" &
  built+=($!)
done
failed=()
for i in "${!presets[@]}"; do
  wait "${built[$i]}" || failed+=("build ${presets[$i]}")
done
end_stage builds
if ! wait "$desktops_job"; then
  cat "$DESKTOPS_DIR/make.log" >&2
  log "The desktops could not be made"
  exit 1
fi
log "== $desktops desktops at 96 DPI in $lanes lanes, with one at each other scale in each lane, ready $(( $(cat "$DESKTOPS_DIR/ready") - desktops_started )) s after the builds began"
if [ ${#failed[@]} -gt 0 ]; then
  log "Builds failed: ${failed[*]}"
  exit 1
fi
source "$DESKTOPS_DIR/default.env"
hold_desktops "$ROOT/build/${presets[0]}/WindowTool.exe"

cd "$ROOT"
# From here the suites, the checks and the benchmarks run side by side: the
# suites mostly wait for the programs that they drive, the checks mostly
# compile. Each ends by writing its time into the stage's file.
stage_file() { echo "$DESKTOPS_DIR/stage-$1"; }
timed() {
  local name=$1 started=$SECONDS code=0
  shift
  "$@" || code=$?
  echo "$name $((SECONDS - started)) s" >"$(stage_file "$name")"
  return $code
}

# A lane runs its builds' suites one after the other; a build whose suite
# fails is noted in the lane's file.
run_lane() {
  local lane=$1 spec="$DESKTOPS_DIR/lane$1.json" p preset started
  shift
  : >"$DESKTOPS_DIR/lane$lane.failed"
  for ((p = lane; p < ${#presets[@]}; p += lanes)); do
    preset=${presets[$p]}
    started=$SECONDS
    if labelled "$preset" ctest --preset "$preset" --resource-spec-file "$spec" \
         -j "$(( $(grep -c '"id"' <(tr '{' '\n' <"$spec")) + 2 ))" "$@"; then
      log "== tested $preset in $((SECONDS - started)) s"
    else
      log "== tested $preset in $((SECONDS - started)) s: FAILED"
      echo "tests of $preset" >>"$DESKTOPS_DIR/lane$lane.failed"
    fi
  done
}
run_suites() {
  local lane suites=()
  for ((lane = 0; lane < lanes; lane++)); do
    run_lane "$lane" "$@" &
    suites+=($!)
  done
  wait "${suites[@]}"
}

# The checks; each program that shows a window runs on a desktop of its own.
mapfile -t checkDesktops <"$DESKTOPS_DIR/checks.list"
on_desktop() {
  local env="$DESKTOPS_DIR/$1.env"
  shift
  (source "$env"; "$@")
}
# A build's checks: its package, and the kit installed and used by the example.
check_build() {
  local i=$1 code=0
  on_desktop "${checkDesktops[$i]}" labelled "package ${presets[$i]}" bash "$ROOT/scripts/check-package.sh" "${presets[$i]}" ||
    { code=1; log "== the package of ${presets[$i]} FAILED"; }
  on_desktop "${checkDesktops[$i]}" labelled "example ${presets[$i]}" bash "$ROOT/scripts/check-example.sh" "${presets[$i]}" ||
    { code=1; log "== the example of ${presets[$i]} FAILED"; }
  return $code
}
run_checks() {
  local i checks code=0
  labelled docs bash "$ROOT/scripts/check-docs.sh" &
  checks=("docs $!")
  labelled reference bash "$ROOT/scripts/check-reference.sh" &
  checks+=("reference $!")
  for i in "${!presets[@]}"; do
    check_build "$i" &
    checks+=("packages-and-examples $!")
  done
  for check in "${checks[@]}"; do
    wait "${check#* }" || { code=1; echo "${check%% *}" >>"$DESKTOPS_DIR/checks.failed"; }
  done
  return $code
}
: >"$DESKTOPS_DIR/checks.failed"
rm -f "$DESKTOPS_DIR"/stage-*
timed suites run_suites "$@" &
side=($!)
timed checks run_checks &
side+=($!)
# The benchmarks once, with small counts, so that they cannot rot; a ratio
# does not fail here. Runs of chosen tests leave them out.
run_benchmarks() {
  on_desktop "${checkDesktops[${#presets[@]}]}" \
    env TRELLWICK_BENCH_IN_SESSION=1 TRELLWICK_PRESETS="${presets[0]}" bash "$ROOT/scripts/bench.sh" --short ||
    { echo bench >>"$DESKTOPS_DIR/checks.failed"; return 1; }
}
if [ $# -eq 0 ]; then
  timed benchmarks run_benchmarks &
  side+=($!)
fi
wait "${side[@]}" || true
for ((lane = 0; lane < lanes; lane++)); do
  mapfile -t -O "${#failed[@]}" failed <"$DESKTOPS_DIR/lane$lane.failed"
done
mapfile -t -O "${#failed[@]}" failed <"$DESKTOPS_DIR/checks.failed"
for stage in suites checks benchmarks; do
  if [ -e "$(stage_file $stage)" ]; then stage_times+=("$(cat "$(stage_file $stage)") (side by side)"); fi
done
end_stage "suites, checks and benchmarks"
report_times
if [ ${#failed[@]} -gt 0 ]; then
  log "Failed: ${failed[*]}"
  exit 1
fi
