# Shared by the run and test commands: installs what is missing, builds, and
# starts (and later stops) a virtual display and the Wine services.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# One Wine prefix serves every build: 64-bit Wine runs the 32-bit programs too.
WINE_PREFIX="$ROOT/build/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

PACKAGES=(g++-mingw-w64-i686 mingw-w64-i686-dev binutils-mingw-w64-i686
          g++-mingw-w64-x86-64 mingw-w64-x86-64-dev binutils-mingw-w64-x86-64 clang lld llvm
          wine wine32:i386 wine64 fonts-wine xvfb xauth xdotool imagemagick x11-utils cmake make googletest
          unzip graphviz doxygen pkgconf meson locales fonts-ipafont-gothic fonts-dejavu-extra)

log() { printf '%s\n' "$*" >&2; }

source "$ROOT/scripts/desktops.sh"

as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"
  elif command -v sudo >/dev/null 2>&1; then sudo "$@"
  else log "Installing packages needs root or sudo: $*"; return 1
  fi
}

ensure_packages() {
  local missing=() package
  for package in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  log "Installing: ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    as_root dpkg --add-architecture i386
  fi
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
}

# Configures and builds one preset (x86, x64, x86-clang or x64-clang), with
# the preset's number of jobs or the one given.
build() {
  cd "$ROOT"
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" ${2:+--parallel "$2"}
}

# Starts Xvfb on a free display and exports DISPLAY.
start_display() {
  local started
  started=$(start_xvfb) || return 1
  XVFB_PID=${started%% *}
  export DISPLAY=":${started#* }"
}

# Starts the Wine services for WINEPREFIX, detached from our pipes, so that
# each program starts fast and nothing holds the caller's output open.
# With "desktop", every program runs in a fixed 1024x768 Wine desktop.
start_wine() {
  mkdir -p "$WINEPREFIX"
  boot_wine
  # This Wine build does not find its own TrueType fonts (Marlett draws the
  # caption buttons, Tahoma is the shell font), so the prefix gets copies.
  # With them, fonts that show Japanese (IPA's, taking the place of the
  # Japanese font that Tahoma links to) and Hebrew (DejaVu's, for the Hebrew
  # desktop: desktops.sh).
  local font
  for font in /usr/share/wine/fonts/*.ttf /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf \
              /usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf /usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf; do
    if [ -e "$font" ] && [ ! -e "$WINEPREFIX/drive_c/windows/Fonts/${font##*/}" ]; then
      cp "$font" "$WINEPREFIX/drive_c/windows/Fonts/"
    fi
  done
  wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "MS UI Gothic" /d IPAPGothic /f </dev/null >/dev/null 2>&1
  if [ "${1:-}" = desktop ] && ! wine reg query 'HKCU\Software\Wine\Explorer\Desktops' /v Default </dev/null >/dev/null 2>&1; then
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f </dev/null >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f </dev/null >/dev/null 2>&1
    # The desktop that the first start brought up is not a virtual one: start again.
    wineserver -k </dev/null >/dev/null 2>&1 || true
    wineserver -w </dev/null >/dev/null 2>&1 || true
    boot_wine
  fi
  WINE_STARTED=1
}

boot_wine() {
  wineserver -p </dev/null >/dev/null 2>&1 || true  # already running for this prefix
  wine wineboot </dev/null >/dev/null 2>&1
}

stop_started() {
  if [ -n "${WINE_STARTED:-}" ]; then wineserver -k </dev/null >/dev/null 2>&1 || true; fi
  if [ -n "${XVFB_PID:-}" ]; then kill "$XVFB_PID" 2>/dev/null || true; wait "$XVFB_PID" 2>/dev/null || true; fi
}
