#!/usr/bin/env bash
# Installs what is missing, builds Trellwick and its tests for each processor
# with GCC and with clang, and runs every test under Wine on a display of its
# own; then checks the architecture page and the release package of each
# build, and runs the benchmarks of the first build once in their short mode.
# Arguments go to each CTest run (and leave the benchmarks out).
# TRELLWICK_PRESETS picks the builds.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

presets=(${TRELLWICK_PRESETS:-x86 x64 x86-clang x64-clang})
ensure_packages
for preset in "${presets[@]}"; do
  log "== build $preset"
  started=$SECONDS
  build "$preset"
  log "== built $preset in $((SECONDS - started)) s"
done
# The release packages, made with the README's command.
for preset in "${presets[@]}"; do
  started=$SECONDS
  cmake --build --preset "$preset" --target package >/dev/null
  log "== packaged $preset in $((SECONDS - started)) s"
done

trap stop_started EXIT
export WINEPREFIX="$WINE_PREFIX"
start_display
start_wine desktop
# Keeps Wine's desktop up between test programs; ended with the Wine services.
wine "$ROOT/build/${presets[0]}/WindowTool.exe" hold TestDesktopHolder </dev/null >/dev/null 2>&1 &
cd "$ROOT"
failed=()
for preset in "${presets[@]}"; do
  log "== test $preset"
  started=$SECONDS
  ctest --preset "$preset" "$@" || failed+=("$preset")
  log "== tested $preset in $((SECONDS - started)) s"
done
log "== check the architecture page"
bash "$ROOT/scripts/check-docs.sh" || failed+=(docs)
for preset in "${presets[@]}"; do
  log "== check the package of $preset"
  started=$SECONDS
  bash "$ROOT/scripts/check-package.sh" "$preset" || failed+=("package $preset")
  log "== checked the package of $preset in $((SECONDS - started)) s"
done
# The benchmarks once, with small counts, so that they cannot rot; a ratio
# does not fail here. Runs of chosen tests leave them out.
if [ $# -eq 0 ]; then
  log "== bench ${presets[0]}, short run"
  started=$SECONDS
  TRELLWICK_BENCH_IN_SESSION=1 TRELLWICK_PRESETS="${presets[0]}" bash "$ROOT/scripts/bench.sh" --short || failed+=(bench)
  log "== benched in $((SECONDS - started)) s"
fi
if [ ${#failed[@]} -gt 0 ]; then
  log "Tests failed in: ${failed[*]}"
  exit 1
fi
