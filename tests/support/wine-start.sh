#!/bin/bash
# Creates the private Wine prefix on first use, then starts the persistent
# wineserver that every Wine program of the run talks to.
#
# A prefix counts as made only once its whole set-up has run (the marker
# file is written last): one left unfinished (an interrupted first run, say,
# without the null graphics driver) is removed and made again.
set -euo pipefail
: "${WINEPREFIX:?}"
marker="$WINEPREFIX/.pinvarro-prefix-ready"
if [ ! -f "$marker" ]; then
  if [ -d "$WINEPREFIX" ] && [ -n "$(ls -A "$WINEPREFIX")" ]; then
    # Never remove a folder that is no Wine prefix.
    if [ ! -e "$WINEPREFIX/system.reg" ] && [ ! -e "$WINEPREFIX/drive_c" ] && [ ! -e "$WINEPREFIX/dosdevices" ]; then
      echo "$WINEPREFIX is no Wine prefix; not touching it." >&2
      exit 1
    fi
    echo "Removing the unfinished Wine prefix $WINEPREFIX ..."
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    rm -rf "$WINEPREFIX"
  fi
  echo "Creating the Wine prefix (first run only) ..."
  mkdir -p "$WINEPREFIX"
  wineboot -i </dev/null >/dev/null 2>&1
  # Windows, dialogs and hooks work without an X display.
  wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f </dev/null >/dev/null 2>&1
  wineserver -w
  grep -q '"Graphics"="null"' "$WINEPREFIX/user.reg"
  touch "$marker"
fi
# Windows' System font, the font of every new device context: without it a
# substitute stands in whose break character reads as "!", and the common
# controls' link label, which splits its markup at that character, finds
# no links. This Wine does not look where the package puts its fonts.
fonts="$WINEPREFIX/drive_c/windows/Fonts"
if [ ! -f "$fonts/vgasys.fon" ] && [ -f /usr/share/wine/fonts/vgasys.fon ]; then
  mkdir -p "$fonts"
  cp /usr/share/wine/fonts/vgasys.fon "$fonts/"
fi
# The server forks into the background; it must not keep ctest's pipes open.
# One left running by an earlier run serves as well (wineserver -p then fails).
wineserver -p </dev/null >/dev/null 2>&1 || true
wine cmd /c exit 0 </dev/null >/dev/null 2>&1
