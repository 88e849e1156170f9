#!/usr/bin/env bash
# Runs one test program of a build by hand on a desktop of its own (a Wine
# prefix with its own wineserver and virtual desktop on an Xvfb display of its
# own, as the test command gives each program test), and ends the desktop
# afterwards. Arguments after the program's name go to it, such as a
# GoogleTest filter; TRELLWICK_TEST_DPI picks the desktop's scale (96),
# TRELLWICK_TEST_LANGUAGE its interface language (he or ja, at 96 DPI: the
# desktops of scripts/desktops.sh; English when none is named), or
# TRELLWICK_TEST_DESKTOP one of the looks of scripts/desktops.sh (hc, themed, themed_he, dark, dark_he).
#   bash scripts/run-test.sh x86 ColorSwatchTests --gtest_filter='*Brush*'
#   TRELLWICK_TEST_LANGUAGE=he bash scripts/run-test.sh x86 ButtonProgramTests
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

[ $# -ge 2 ] || { log "usage: $0 <build> <test program> [arguments]"; exit 2; }
preset=$1 program=${2%.exe}
shift 2
exe="$ROOT/build/$preset/$program.exe"
[ -f "$exe" ] || { log "no $exe: build it first (bash scripts/test.sh, or cmake --build --preset $preset)"; exit 2; }

# The desktops are copies of the shared prefix, which the test command makes.
if [ ! -f "$WINE_PREFIX/user.reg" ]; then
  start_display
  export WINEPREFIX="$WINE_PREFIX"
  start_wine desktop
  stop_started
  unset WINE_STARTED XVFB_PID
fi
locale=
if [ -n "${TRELLWICK_TEST_LANGUAGE:-}" ] && [ "$TRELLWICK_TEST_LANGUAGE" != en ]; then
  kind=$(printf '%s\n' "${DESKTOP_KINDS[@]}" | grep "^desktop_$TRELLWICK_TEST_LANGUAGE " || true)
  locale=$(awk '{print $3}' <<<"$kind")
  [ -n "$locale" ] || { log "no desktop of the language $TRELLWICK_TEST_LANGUAGE in scripts/desktops.sh"; exit 2; }
  [ "${TRELLWICK_TEST_DPI:-96}" = 96 ] || { log "the language desktops are at 96 DPI"; exit 2; }
  make_locales
  export TRELLWICK_TEST_LANGUAGE
fi
mkdir -p "$DESKTOPS_DIR"
id="byhand$$"
trap 'stop_desktops "$id"; rm -rf "${DESKTOPS_DIR:?}/$id"' EXIT
kind=("${TRELLWICK_TEST_DPI:-96}" $locale)
for line in "${DESKTOP_KINDS[@]}"; do
  [ "${line%% *}" = "desktop_${TRELLWICK_TEST_DESKTOP:-}" ] && kind=(${line#* })
done
[ ${#kind[@]} -lt 2 ] || make_locales
start_desktop "$id" "${kind[@]}"
# A look of another language tells the test its language, as CTest does.
case "${TRELLWICK_TEST_DESKTOP:-}" in
  *_he | *_ja) export TRELLWICK_TEST_LANGUAGE="${TRELLWICK_TEST_LANGUAGE:-${TRELLWICK_TEST_DESKTOP##*_}}" ;;
esac
source "$DESKTOPS_DIR/$id.env"
TRELLWICK_TEST_DPI="${TRELLWICK_TEST_DPI:-96}" wine "$exe" "$@" </dev/null
