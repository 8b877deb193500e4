#!/usr/bin/env bash
# Long soak of continuing under AddressSanitizer and UndefinedBehaviorSanitizer: builds the
# bench in build-asan (as scripts/test does) and plays the monkey's game for TICKS flips,
# killed and continued every EVERY, checking that it ends where one run without a break ends.
#   bench/soak_continue.sh [TICKS] [EVERY]     (defaults 10000000 100000)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORBETH_BUILD:-$root/build-asan}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORBETH_SANITIZE=ON \
    >/dev/null
cmake --build "$build" --target bench_soak_continue assets >/dev/null
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
exec "$build/bin/bench_soak_continue" "${1:-10000000}" "${2:-100000}" 1
