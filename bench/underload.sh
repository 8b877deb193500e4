#!/usr/bin/env bash
# Runs the whole test command N times in a row while a second build of the project keeps both
# cores busy, and prints how many runs passed and how long each took: the test command must
# pass every time on a busy machine, not only on a quiet one.
#   bench/underload.sh [N]       (default 10; each run's output is kept in $TMPDIR/korbeth-underload)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-10}
work=${TMPDIR:-/tmp}/korbeth-underload
rm -rf "$work"
mkdir -p "$work/copy"
git -C "$root" archive HEAD | tar -x -C "$work/copy"

# The load: a clean build of a copy of the project, over and over, on every core, in a process
# group of its own so that it can be stopped whole.
setsid bash -c 'cd "$1" && cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKORBETH_TESTS=OFF >/dev/null &&
    while :; do cmake --build build --clean-first -j "$(nproc)" >/dev/null 2>&1; done' \
    load "$work/copy" &
load=$!
trap 'kill -- -$load 2>/dev/null' EXIT

passed=0
for i in $(seq 1 "$runs"); do
    start=$SECONDS
    if "$root/scripts/test" >"$work/run$i.log" 2>&1; then
        # A window test that could not start its X server skips rather than fails: say so.
        skipped=$(grep -c '(Skipped)' "$work/run$i.log")
        result="passed$([ "$skipped" -gt 0 ] && echo " ($skipped skipped)")"
        passed=$((passed + 1))
    else
        result="FAILED ($(grep -E '^FAILED|Failed|\*\*\*' "$work/run$i.log" | head -3 | tr '\n' ' '))"
    fi
    printf 'run %d: %s in %d s, load average %s\n' "$i" "$result" $((SECONDS - start)) \
        "$(cut -d' ' -f1-3 /proc/loadavg)"
done
echo "$passed of $runs runs of scripts/test passed under load"
