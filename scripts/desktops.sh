# The desktops that program tests run on side by side, sourced by common.sh.
# Each desktop is a Wine prefix of its own, with its own wineserver and virtual
# desktop, on an Xvfb display of its own: one test's input, focus, foreground
# window and window searches never meet another's. CTest hands them out by its
# resource allocation; tests/wine-run.sh.in turns the one it got into DISPLAY
# and WINEPREFIX.

# The kinds of desktop a test can ask for: CTest's resource name, the
# prefix's LogPixels, for a desktop of an interface language the locale
# that its processes take their language from (LC_MESSAGES, over the English
# code page of LANG=en_US.UTF-8), and for a desktop of another look than the
# classic one that look (desktop_look). The desktops at 96 DPI, the first
# line, are the English ones. A new scale, language or look is one more line.
DESKTOP_KINDS=(
  "desktop 96 en_US"
  "desktop_120 120"
  "desktop_144 144"
  "desktop_192 192"
  "desktop_he 96 he_IL"
  "desktop_ja 96 ja_JP"
  "desktop_hc 96 en_US high_contrast"
  "desktop_themed 96 en_US light"
  "desktop_themed_he 96 he_IL light"
  "desktop_dark 96 en_US dark"
  "desktop_dark_he 96 he_IL dark"
)
DESKTOPS_DIR="$ROOT/build/desktops"
# The locales that the language desktops name, made without root (localedef
# into a folder of the build, found through LOCPATH), as the machine may lack them.
LOCALES_DIR="$ROOT/build/locales"

# Makes the UTF-8 locale of each language desktop that is not made yet.
make_locales() {
  local line locale
  mkdir -p "$LOCALES_DIR"
  for line in "${DESKTOP_KINDS[@]}" "english 96 en_US"; do
    locale=$(awk '{print $3}' <<<"$line")
    [ -n "$locale" ] && [ ! -e "$LOCALES_DIR/$locale.UTF-8/LC_MESSAGES" ] || continue
    localedef -i "$locale" -f UTF-8 "$LOCALES_DIR/$locale.UTF-8" >/dev/null 2>&1 || [ -e "$LOCALES_DIR/$locale.UTF-8/LC_MESSAGES" ]
  done
}

# The fonts of a language desktop. Wine lays out right-to-left text with
# glyphs of the dialog font itself (its font links serve only left-to-right
# text), and its Tahoma has no Hebrew: on the Hebrew desktop a sans serif with
# Latin and Hebrew stands in for it.
language_fonts() {
  local locale=$1 prefix=$2
  if [ "$locale" = he_IL ]; then
    rm -f "$prefix"/drive_c/windows/Fonts/tahoma*.ttf
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Tahoma /d "DejaVu Sans Condensed" /f </dev/null >/dev/null 2>&1
    # Drawn without smoothing, as Tahoma is at the dialog's size, so that the
    # tests find the link's colour in whole pixels.
    wine reg add 'HKCU\Control Panel\Desktop' /v FontSmoothing /d 0 /f </dev/null >/dev/null 2>&1
  fi
}

# The high-contrast black scheme of the desktop_hc kind, as Windows keeps it in
# Control Panel\Colors: the system colours that every pixel of its controls
# must have, outside pictures.
HIGH_CONTRAST_COLORS=(
  ActiveBorder="0 0 0" ActiveTitle="0 0 0" AppWorkSpace="0 0 0" Background="0 0 0"
  ButtonAlternateFace="0 0 0" ButtonDkShadow="255 255 255" ButtonFace="0 0 0" ButtonHilight="255 255 255"
  ButtonLight="255 255 255" ButtonShadow="255 255 255" ButtonText="255 255 255"
  GradientActiveTitle="0 0 0" GradientInactiveTitle="0 0 0" GrayText="63 242 63" Hilight="26 235 255"
  HilightText="0 0 0" HotTrackingColor="255 255 0" InactiveBorder="0 0 0" InactiveTitle="0 0 0"
  InactiveTitleText="63 242 63" InfoText="255 255 255" InfoWindow="0 0 0" Menu="0 0 0" MenuBar="0 0 0"
  MenuHilight="26 235 255" MenuText="255 255 255" Scrollbar="0 0 0" TitleText="255 255 255" Window="0 0 0"
  WindowFrame="255 255 255" WindowText="255 255 255"
)

# The look of a desktop, set before any program of it starts: Wine's own
# prefix has its light visual style on, which the classic desktops turn off
# (uxtheme reads ThemeManager once, when a process loads it); high_contrast
# is classic in the colours above (read by each process from Control
# Panel\Colors), drawn without smoothing so that text keeps them; light
# keeps the visual style on; dark keeps it on too, with the user's dark app
# mode chosen, as a Windows 10 or 11 user has it (nothing of Wine draws it).
desktop_look() {
  local look=$1 key='HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager' entry
  if [ "$look" = light ] || [ "$look" = dark ]; then
    wine reg add "$key" /v ThemeActive /d 1 /f </dev/null >/dev/null 2>&1
    [ "$look" = dark ] && wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize' \
      /v AppsUseLightTheme /t REG_DWORD /d 0 /f </dev/null >/dev/null 2>&1
    return 0
  fi
  wine reg add "$key" /v ThemeActive /d 0 /f </dev/null >/dev/null 2>&1
  [ "$look" = high_contrast ] || return 0
  for entry in "${HIGH_CONTRAST_COLORS[@]}"; do
    wine reg add 'HKCU\Control Panel\Colors' /v "${entry%%=*}" /d "${entry#*=}" /f </dev/null >/dev/null 2>&1
  done
  wine reg add 'HKCU\Control Panel\Desktop' /v FontSmoothing /d 0 /f </dev/null >/dev/null 2>&1
}

# Desktops at 96 DPI: two a core, as a program test mostly waits for the
# program it drives, unless TRELLWICK_DESKTOPS says; at least 2.
desktop_count() {
  local count=${TRELLWICK_DESKTOPS:-$(( $(nproc) * 2 ))}
  [ "$count" -ge 2 ] 2>/dev/null || count=2
  echo "$count"
}

# Starts Xvfb, 1280x1024 or of the size given, on a display number that it
# picks itself (so that runs side by side never race for one) and prints its
# process id and that number once it answers.
start_xvfb() {
  local numberFile
  numberFile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${1:-1280x1024}x24" -nolisten tcp 3>"$numberFile" </dev/null >/dev/null 2>&1 &
  local pid=$! tries=0
  until [ -s "$numberFile" ]; do
    tries=$((tries + 1))
    if [ $tries -gt 100 ] || ! kill -0 "$pid" 2>/dev/null; then rm -f "$numberFile"; log "Xvfb did not start"; return 1; fi
    sleep 0.05
  done
  echo "$pid $(tr -d '\n' <"$numberFile")"
  rm -f "$numberFile"
}

# Makes the desktop ID at the given LogPixels (and of the interface language
# of the locale given, and of the look given) from the template prefix and starts its display and
# Wine services; writes DESKTOPS_DIR/ID.env for the test wrapper. The template must be complete and its wineserver ended. The
# Wine desktop is 1024x768 at 96 DPI and grows with the scale, as a screen
# of more pixels is what a larger scale is for.
start_desktop() {
  local id=$1 logPixels=$2 locale=${3:-} look=${4:-classic} prefix="$DESKTOPS_DIR/$1" started
  local width=$((1024 * logPixels / 96)) height=$((768 * logPixels / 96))
  # The system files are shared as hard links; what Wine writes (the
  # registry, the users' folders) is a copy of the desktop's own.
  rm -rf "$prefix"
  cp -al "$WINE_PREFIX" "$prefix"
  rm -rf "$prefix"/*.reg "$prefix/drive_c/users"
  cp -p "$WINE_PREFIX"/*.reg "$prefix/"
  cp -a "$WINE_PREFIX/drive_c/users" "$prefix/drive_c/users"
  # The scale and the desktop's size go into the registry file before Wine
  # starts: the desktop takes them once, when it comes up.
  awk -v logPixels="$logPixels" -v size="${width}x${height}" '
    /^"Default"="[0-9]+x[0-9]+"$/ && desktops { $0 = "\"Default\"=\"" size "\"" }
    /^\[/ { desktops = ($0 ~ /^\[Software\\\\Wine\\\\Explorer\\\\Desktops\]/) }
    /^"LogPixels"=/ && panel { next }
    { print }
    /^\[/ { panel = ($0 ~ /^\[Control Panel\\\\Desktop\]/) }
    panel && /^#time=/ { printf "\"LogPixels\"=dword:%08x\n", logPixels }
  ' "$WINE_PREFIX/user.reg" >"$prefix/user.reg"
  started=$(start_xvfb "$((width + 256))x$((height + 256))") || return 1
  printf 'export DISPLAY=:%s WINEPREFIX=%q\n' "${started#* }" "$prefix" >"$DESKTOPS_DIR/$id.env"
  if [ -n "$locale" ]; then
    # The programs started from a shell that sources this find the locales
    # through LOCPATH; the shell itself, which looks for them as the variables
    # change, reads LOCPATH only as it starts, and its warnings are not the
    # tests' to print.
    printf 'unset LC_ALL LANGUAGE\nexport LOCPATH=%q\n{ export LANG=en_US.UTF-8 LC_MESSAGES=%s.UTF-8; } 2>/dev/null\n' \
      "$LOCALES_DIR" "$locale" >>"$DESKTOPS_DIR/$id.env"
  fi
  echo "${started%% *}" >"$DESKTOPS_DIR/$id.xvfb"
  (source "$DESKTOPS_DIR/$id.env"; wine wineboot </dev/null >/dev/null 2>&1; language_fonts "$locale" "$prefix"; desktop_look "$look")
}

# Keeps each desktop's Wine desktop up between test programs, with a program
# of the build that holds a hidden window; ended with the Wine services.
hold_desktops() {
  local tool=$1 env
  for env in "$DESKTOPS_DIR"/*.env; do
    (source "$env"; wine "$tool" hold TestDesktopHolder </dev/null >/dev/null 2>&1 &)
  done
}

# Ends the Wine services and displays of the desktops named, or of every
# desktop, all at once.
stop_desktops() {
  local env envs=("$DESKTOPS_DIR"/*.env)
  if [ $# -gt 0 ]; then envs=("${@/#/$DESKTOPS_DIR/}"); envs=("${envs[@]/%/.env}"); fi
  for env in "${envs[@]}"; do
    [ -e "$env" ] || continue
    (
      source "$env"
      wineserver -k </dev/null >/dev/null 2>&1 || true
      kill "$(cat "${env%.env}.xvfb")" 2>/dev/null || true
      rm -f "$env" "${env%.env}.xvfb"
    ) &
  done
  wait
}

# Writes a CTest resource specification file that lists the given desktop ids
# under their kinds: arguments are "kind:id" words.
write_resource_spec() {
  local file=$1 kind entry first line
  shift
  {
    printf '{"version": {"major": 1, "minor": 0}, "local": [{'
    first=1
    for line in "${DESKTOP_KINDS[@]}"; do
      kind=${line%% *}
      [ $first -eq 1 ] || printf ','
      first=0
      printf '\n  "%s": [' "$kind"
      local separator=
      for entry in "$@"; do
        [ "${entry%%:*}" = "$kind" ] || continue
        printf '%s{"id": "%s", "slots": 1}' "$separator" "${entry#*:}"
        separator=', '
      done
      printf ']'
    done
    printf '\n}]}\n'
  } >"$file"
}
