#!/bin/bash
# The timedemo: plays the win and stress demos as fast as the machine allows, without drawing
# and with software drawing, and prints for each run the flips, the seconds, the flips per
# second, the slowest single frame and the peak memory of the process. Given a second build
# (an older one, say), each run is made with both, one right after the other, so that a busy
# machine weighs on both alike.
#
#   bench/timedemo.sh [BUILD_DIR [BASELINE_BUILD_DIR]]      (default: build)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
builds=("${1:-$here/build}")
[ $# -lt 2 ] || builds+=("$2")
for b in "${builds[@]}"; do
    [ -x "$b/bin/tdsim" ] || { echo "timedemo: no $b/bin/tdsim; build first" >&2; exit 1; }
done
# shellcheck source=../scripts/deps.sh
source "$here/scripts/deps.sh"
[ -x /usr/bin/time ] || need_packages time

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
printf '%-7s %-5s %8s %9s %10s %12s %9s  %s\n' demo draw flips seconds flips/s "slowest ms" "peak MB" \
    build
for demo in win stress; do
    for render in none soft; do
        for b in "${builds[@]}"; do
            /usr/bin/time -v -o "$out/time" "$b/bin/tdsim" --timedemo --render "$render" \
                "$here/demos/$demo.txt" >"$out/json"
            field() { grep -o "\"$1\":[0-9.]*" "$out/json" | tail -1 | cut -d: -f2; }
            kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$out/time")
            printf '%-7s %-5s %8s %9.3f %10.1f %12.3f %9.1f  %s\n' "$demo" "$render" \
                "$(field tick)" "$(field seconds)" "$(field flips_per_second)" \
                "$(field slowest_frame_ms)" "$(awk "BEGIN { print $kb / 1024 }")" \
                "$(basename "$b")"
        done
    done
done
# The frame by frame view shows which flips were the slow ones.
build=${builds[0]}
if [ -x "$build/bin/bench_demoframes" ]; then
    echo
    for demo in win stress; do
        "$build/bin/bench_demoframes" "$here/demos/$demo.txt" none
    done
fi
