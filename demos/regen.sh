#!/bin/sh
# Rewrites the demos' golden checksum files from the replays, with the bot built in BUILD_DIR.
# With --replays it first records the three replays afresh (needed when a rule change makes
# a replay stop doing its job, e.g. the win demo no longer winning).
#
#   demos/regen.sh BUILD_DIR [--replays]
set -eu
build=${1:?usage: demos/regen.sh BUILD_DIR [--replays]}
here=$(cd "$(dirname "$0")" && pwd)
bot="$build/bin/bot"
[ -x "$bot" ] || { echo "regen: no $bot; build the 'bot' target first" >&2; exit 1; }
if [ "${2:-}" = "--replays" ]; then
    for demo in win stress events; do
        "$bot" "$demo" "$here/$demo.txt"
    done
fi
for demo in win stress events; do
    "$bot" golden "$here/$demo.txt" "$here/$demo.golden"
done
