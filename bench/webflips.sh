#!/bin/bash
# The web version's frame pacing: plays the first wave with two guns in Debian's headless
# Chromium and prints the page's own frame intervals over it (between two of the browser's
# frames that each showed a new frame of the game: median, 99th percentile, slowest) and the
# work each frame took. --stress measures the busiest stretch of the stress demo
# instead (the page first fast-forwards through it, some five minutes); --throttle R measures
# again with the CPU R times slower, as DevTools stands in for a phone; --display HZ gives the
# page a slower display's frames (30, as a phone saving its battery). Each run also prints how
# many frames a second the game played.
#
#   bench/webflips.sh [--seconds N] [--renderer NAME] [--stress] [--throttle R] [--display HZ]
#       (after scripts/web; default 12 s, the software renderer; KORBETH_WEB_BUILD names
#        another web build, as for an old one beside the new)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
[ -f "${KORBETH_WEB_BUILD:-$here/build-web}/site/korbeth-td.js" ] ||
    { echo "webflips: no web build; run scripts/web first" >&2; exit 1; }
. "$here/tests/web/deps.sh"
web_test_deps
exec node "$here/bench/webflips.js" "$@"
