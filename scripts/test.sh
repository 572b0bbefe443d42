#!/bin/bash
# Builds, prints the benchmarks' figures, then runs every test under Wine.
# The output ends with ctest's summary of the tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh"
# The tests' own prefix (the demo has another).
export WINEPREFIX="$root/build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
bench_log="$(mktemp)"
# However the run ends (Ctrl-C too), the prefix's wineserver and Wine's
# services stop.
trap 'wineserver -k 2>/dev/null || true; rm -f "$bench_log"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
bash "$root/tests/support/wine-start.sh"

# Benchmarks print lines beginning "bench: "; they are figures, not tests: a
# benchmark that fails or runs out of time is reported and the run goes on.
echo "Running the benchmarks ..."
ctest --test-dir "$root/build" -L bench -V >"$bench_log" 2>&1 || true
sed -n 's/^[0-9]*: bench: /bench: /p' "$bench_log"
awk '/The following tests FAILED:/ { failed = 1; next }
     failed && match($0, /^[ \t]*[0-9]+ - [^ ]+ \(.*\)$/) {
       sub(/^[ \t]*[0-9]+ - /, ""); name = $1; sub(/^[^ ]+ \(/, ""); sub(/\)$/, "")
       print "bench: " name " FAILED (" $0 ")"
     }' "$bench_log"

ctest --test-dir "$root/build" -LE bench --output-on-failure
