#!/usr/bin/env bash
# Long soak of random play: builds the soak bench and plays the monkey for a million ticks or
# more, checking the state after every flip; prints the ticks run and the faults found.
#   bench/soak.sh [TICKS] [SEEDS]     (defaults 2000000 20)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORBETH_BUILD:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target bench_soak >/dev/null
exec "$build/bin/bench_soak" "${1:-2000000}" 1 "${2:-20}"
