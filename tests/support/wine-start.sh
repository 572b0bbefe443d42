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
# The server forks into the background; it must not keep ctest's pipes open.
# One left running by an earlier run serves as well (wineserver -p then fails).
wineserver -p </dev/null >/dev/null 2>&1 || true
wine cmd /c exit 0 </dev/null >/dev/null 2>&1
