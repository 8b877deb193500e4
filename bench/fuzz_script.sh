#!/usr/bin/env bash
# Fuzzes the replay script reader with libFuzzer (clang) under AddressSanitizer and
# UndefinedBehaviorSanitizer for a bounded time, then prints what it ran and found.
#   bench/fuzz_script.sh [SECONDS]     (default 60)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/deps.sh"
need_packages clang libclang-rt-14-dev
seconds=${1:-60}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -I"$root/src" "$root/src/replay/replay.cpp" "$root/tools/fuzz_script.cpp" -o "$work/fuzz_script"
mkdir -p "$work/corpus"
for f in "$root"/demos/*.txt; do [ -f "$f" ] && cp "$f" "$work/corpus/"; done
printf '2 click 400 300\n10 key space\n# c\n20 move 839 479\n21 down\n22 up\n30 blur\n31 focus\n' > "$work/corpus/seed"
if "$work/fuzz_script" -artifact_prefix="$work/" -max_total_time="$seconds" -print_final_stats=1 "$work/corpus" > "$work/log" 2>&1; then
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/log" | grep -o '[0-9]*$' || echo '?')
  echo "fuzz_script: ${seconds}s, ${runs} inputs, no crash"
else
  echo "fuzz_script: FAILED"; tail -40 "$work/log"; cp "$work"/crash-* . 2>/dev/null || true; exit 1
fi
