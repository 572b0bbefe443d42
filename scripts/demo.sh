#!/bin/bash
# The main job: builds Pinvarro.dll and plays Outlook for it in the private
# Wine prefix: registers it with Wine's regsvr32, creates and connects it
# through COM against the stand-in Outlook, and shows its registration, its
# ribbons and the configuration file it writes at start-up.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh" >/dev/null
export WINEPREFIX="$root/build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
bash "$root/tests/support/wine-start.sh"
trap 'wineserver -k 2>/dev/null || true' EXIT
dll="Z:$(echo "$root/build/addin/Pinvarro.dll" | tr / '\\')"
wine "$root/build/host/pinvarro_demo.exe" "$dll" | tr -d '\r'
