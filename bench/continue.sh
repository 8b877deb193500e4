#!/bin/bash
# Continuing a game: the window game takes up a copy of the longest demo (win, 84,789 frames)
# and replays it unseen to its last frame, then goes on live; it says after how long it went
# on (from the start of continuing: reading the file, the replay, opening the window). The game
# it goes on with is kept in the games folder with a snapshot beside it; continued again, it
# starts from that snapshot and catches up only the rest. Beside them, the replay runner's time
# for the same file and the whole program's time from its start to going live the first time.
# SDL's dummy drivers stand in for the screen and the sound card.
#
#   bench/continue.sh [BUILD_DIR] [RUNS]      (default: build, 5)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
runs=${2:-5}
game="$build/bin/korbeth-td"
[ -x "$game" ] || { echo "continue: no $game; build first" >&2; exit 1; }

out=$(mktemp -d)
pid=""
trap '[ -z "$pid" ] || kill -9 "$pid" 2>/dev/null || true; rm -rf "$out"' EXIT

# Continues with the options given until the game goes live, waits for its snapshot to be kept
# beside the game it goes on with, and stops it as a power cut would.
continued() {
    : >"$out/err"
    env -u DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_STATE_HOME="$out/state" \
        XDG_CONFIG_HOME="$out/config" KORBETH_TELL_CONTINUE=1 "$game" --continue "$@" 2>"$out/err" &
    pid=$!
    until grep -q "continued at tick" "$out/err"; do
        kill -0 "$pid" 2>/dev/null || { cat "$out/err"; exit 1; }
        sleep 0.01
    done
    echo $((($(date +%s%N) - began) / 1000000)) >"$out/live"
    # The game it goes on with names its level once it has played a flip live.
    for _ in $(seq 500); do
        ls "$out"/state/korbeth-td/games/*.snap >/dev/null 2>&1 &&
            grep -q "^# level" "$out"/state/korbeth-td/games/*.txt && break
        sleep 0.01
    done
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=""
    sed -n 's/.*after \([0-9]*\) ms.*/\1/p' "$out/err"
}

printf '%-4s %14s %12s %16s %14s\n' run "continue ms" "again ms" "start to live ms" "runner ms"
for run in $(seq "$runs"); do
    rm -rf "$out/state"
    cp "$here/demos/win.txt" "$out/win.txt"
    began=$(date +%s%N)
    ms=$(continued "$out/win.txt")
    first=$(cat "$out/live")
    again=$(continued)
    grep -q "from the snapshot" "$out/err" || again="$again (no snapshot)"
    runner=$("$build/bin/tdsim" --timedemo "$here/demos/win.txt" |
        grep -o '"seconds":[0-9.]*' | cut -d: -f2)
    printf '%-4s %14s %12s %16s %14.0f\n' "$run" "$ms" "$again" "$first" \
        "$(awk "BEGIN { print $runner * 1000 }")"
done
