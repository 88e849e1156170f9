#!/usr/bin/env bash
# Installs what is missing, builds Trellwick and runs it: the 32-bit program,
# or the build that the first argument names (x64, x86-clang, x64-clang).
# Without a display it runs the program on a virtual one, saves screenshots of
# its two dialogs and closes it again.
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
links_shot="$BUILD/screenshot-links.png"
wine "$BUILD/Trellwick.exe" </dev/null >/dev/null 2>&1 &
program=$!
# Pictures a top-level window by its caption once the tool has seen it (it
# prints the frame: width height left top).
picture() {
  local width height left top
  read -r width height left top < <(wine "$BUILD/WindowTool.exe" wait "$1" 30 | tr -d '\r')
  sleep 1  # let the first paint finish
  import -window root -crop "${width}x${height}+${left}+${top}" "$2"
}
picture Trellwick "$shot"
# "More Links" opens the links dialog; closing it gives the main dialog back.
wine "$BUILD/WindowTool.exe" command Trellwick 3 </dev/null >/dev/null 2>&1 || true
picture About "$links_shot"
wine "$BUILD/WindowTool.exe" close About </dev/null >/dev/null 2>&1 || true
sleep 1
wine "$BUILD/WindowTool.exe" close Trellwick </dev/null >/dev/null 2>&1 || true
wait "$program" || true
log "Screenshots of Trellwick's main dialog and links dialog: $shot, $links_shot"
