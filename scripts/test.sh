#!/usr/bin/env bash
# Installs what is missing, builds Trellwick and its tests, and runs every test
# under Wine on a display of its own.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages
build
trap stop_started EXIT
export WINEPREFIX="$BUILD/wineprefix"
start_display
start_wine desktop
# Keeps Wine's desktop up between test programs; ended with the Wine services.
wine "$BUILD/WindowTool.exe" hold TestDesktopHolder </dev/null >/dev/null 2>&1 &
cd "$ROOT"
ctest --preset x86 "$@"
