#!/bin/bash
# How long the web page takes to continue a long kept game, in Debian's headless Chromium at 4x
# CPU throttle (a phone's speed): the win demo's game (84,789 flips) kept as a page before this
# one kept it, continued once (replayed from its first flip, after which it keeps its snapshot),
# then reloaded and continued a second time (from that snapshot); each timed from the click on
# "Continue" to the game's first live frame, with where the program said it began.
#
#   bench/webcontinue.sh [--throttle R]
#       (after scripts/web and a native build; KORBETH_WEB_BUILD names another web build)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
[ -f "${KORBETH_WEB_BUILD:-$here/build-web}/site/korbeth-td.js" ] ||
    { echo "webcontinue: no web build; run scripts/web first" >&2; exit 1; }
. "$here/tests/web/deps.sh"
web_test_deps
exec node "$here/bench/webcontinue.js" "$@"
