#!/bin/bash
# The timedemo: plays the win and stress demos as fast as the machine allows, without drawing
# and with software drawing, and prints for each run the flips, the seconds, the flips per
# second, the slowest single frame and the peak memory of the process.
#
#   bench/timedemo.sh [BUILD_DIR]      (default: build)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
tdsim="$build/bin/tdsim"
[ -x "$tdsim" ] || { echo "timedemo: no $tdsim; build first" >&2; exit 1; }
# shellcheck source=../scripts/deps.sh
source "$here/scripts/deps.sh"
[ -x /usr/bin/time ] || need_packages time

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
printf '%-7s %-5s %8s %9s %10s %12s %9s\n' demo draw flips seconds flips/s "slowest ms" "peak MB"
for demo in win stress; do
    for render in none soft; do
        /usr/bin/time -v -o "$out/time" "$tdsim" --timedemo --render "$render" \
            "$here/demos/$demo.txt" >"$out/json"
        field() { grep -o "\"$1\":[0-9.]*" "$out/json" | tail -1 | cut -d: -f2; }
        kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$out/time")
        printf '%-7s %-5s %8s %9.3f %10.1f %12.3f %9.1f\n' "$demo" "$render" "$(field tick)" \
            "$(field seconds)" "$(field flips_per_second)" "$(field slowest_frame_ms)" \
            "$(awk "BEGIN { print $kb / 1024 }")"
    done
done
# The frame by frame view shows which flips were the slow ones.
if [ -x "$build/bin/bench_demoframes" ]; then
    echo
    for demo in win stress; do
        "$build/bin/bench_demoframes" "$here/demos/$demo.txt" none
    done
fi
