#!/bin/bash
# Configures and builds everything into build/ (the DLL, tests, benchmarks).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -Wno-dev >/dev/null
cmake --build "$root/build" -j "$(nproc)"
