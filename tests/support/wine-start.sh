#!/bin/bash
# Creates the private Wine prefix on first use, then starts the persistent
# wineserver that every test program of the run talks to.
set -euo pipefail
: "${WINEPREFIX:?}"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1
  # Windows, dialogs and hooks work without an X display.
  wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
  wineserver -w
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
