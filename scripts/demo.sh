#!/bin/bash
# The main job: builds Pinvarro.dll and plays Outlook for it in a Wine prefix
# of its own (build/demo-prefix, apart from the tests' prefix, so that the
# demo and the tests can run at once): registers it with Wine's regsvr32,
# creates and connects it through COM against the stand-in Outlook, and
# shows its registration, its ribbons and the configuration file it writes
# at start-up.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh" --quiet Pinvarro pinvarro_demo
export WINEPREFIX="$root/build/demo-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2>/dev/null || true' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
bash "$root/tests/support/wine-start.sh"
echo "Running the demo ..."
echo
dll="Z:$(echo "$root/build/addin/Pinvarro.dll" | tr / '\\')"
wine "$root/build/host/pinvarro_demo.exe" "$dll" </dev/null | tr -d '\r'
