#!/bin/bash
# The main job: builds Pinvarro.dll, registers it in the private Wine
# prefix with Wine's own regsvr32, and shows what it registered.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh" >/dev/null
export WINEPREFIX="$root/build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
bash "$root/tests/support/wine-start.sh"
trap 'wineserver -k 2>/dev/null || true' EXIT

dll="Z:$(echo "$root/build/addin/Pinvarro.dll" | tr / '\\')"
echo "Registering $dll"
wine regsvr32 /s "$dll"
show() { wine reg query "$1" /s 2>/dev/null | tr -d '\r' | sed '/^$/d' || echo "  (no key $1)"; }
clsid="$(wine reg query 'HKLM\Software\Classes\Pinvarro.OLPinvarro\CLSID' /ve 2>/dev/null | tr -d '\r' | grep -o '{[^}]*}' || true)"
show 'HKLM\Software\Classes\Pinvarro.OLPinvarro'
[ -n "$clsid" ] && show "HKLM\\Software\\Classes\\CLSID\\$clsid"
show 'HKLM\Software\Microsoft\Office\Outlook\AddIns\Pinvarro.OLPinvarro'
