#!/usr/bin/env bash
# Installs what is missing, builds Trellwick and runs it: the 32-bit program,
# or the build that the first argument names (x64, x86-clang, x64-clang).
# Without a display it runs the program on a virtual one, saves a screenshot
# and closes it again.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

preset="${1:-x86}"
BUILD="$ROOT/build/$preset"
ensure_packages
build "$preset"
trap stop_started EXIT

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  export WINEPREFIX="$ROOT/build/wineprefix-user"
  start_wine
  set +e
  wine "$BUILD/Trellwick.exe"
  code=$?
  set -e
  log "Trellwick ended with exit code $code"
  exit 0
fi

export WINEPREFIX="$WINE_PREFIX"
start_display
start_wine desktop
shot="$BUILD/screenshot.png"
wine "$BUILD/Trellwick.exe" </dev/null >/dev/null 2>&1 &
program=$!
# The tool waits for the main dialog and prints its frame: width height left top.
read -r width height left top < <(wine "$BUILD/WindowTool.exe" wait Trellwick 30 | tr -d '\r')
sleep 1  # let the first paint finish
import -window root -crop "${width}x${height}+${left}+${top}" "$shot"
wine "$BUILD/WindowTool.exe" close Trellwick </dev/null >/dev/null 2>&1 || true
wait "$program" || true
log "Screenshot of Trellwick's main dialog: $shot"
