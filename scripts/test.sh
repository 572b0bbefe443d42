#!/bin/bash
# Builds, prints the benchmarks' figures, then runs every test under Wine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh"
# Benchmarks print lines beginning "bench: "; they are figures, not tests.
ctest --test-dir "$root/build" -L bench -V 2>&1 | sed -n 's/^[0-9]*: bench: /bench: /p' || true
ctest --test-dir "$root/build" -LE bench --output-on-failure
