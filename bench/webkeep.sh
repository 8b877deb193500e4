#!/bin/bash
# What the web page's keeping of its game costs the page's own thread: in Debian's headless
# Chromium, the time each second's keeping takes, in a new game's first minute and in a game
# continued from a kept game 25 minutes long (median, 90th percentile, slowest), with the size
# of the recording kept.
#
#   bench/webkeep.sh [--seconds N]
#       (after scripts/web and a native build, whose tdsim makes the long game; default 20 s
#        each; KORBETH_WEB_BUILD names another web build, as for an old one beside the new)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
[ -f "${KORBETH_WEB_BUILD:-$here/build-web}/site/korbeth-td.js" ] ||
    { echo "webkeep: no web build; run scripts/web first" >&2; exit 1; }
. "$here/tests/web/deps.sh"
web_test_deps
exec node "$here/bench/webkeep.js" "$@"
