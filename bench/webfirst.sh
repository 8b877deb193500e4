#!/bin/bash
# The web version's first frame on a phone: opens the page three times in Debian's headless
# Chromium, each time afresh, with the CPU four times slower and the network at slow 4G
# (1.6 Mbit/s, 150 ms round trip), the site served gzipped as a plain static host does, and
# prints when the game's first frame was shown, what each file cost, and the median.
#
#   bench/webfirst.sh [--brotli] [--loads N] [--throttle R] [--fast]
#       (after scripts/web; --brotli serves the Brotli copies too, --fast lifts the network's
#        limits; KORBETH_WEB_BUILD names another web build)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
[ -f "${KORBETH_WEB_BUILD:-$here/build-web}/site/korbeth-td.js" ] ||
    { echo "webfirst: no web build; run scripts/web first" >&2; exit 1; }
. "$here/tests/web/deps.sh"
web_test_deps
exec node "$here/bench/webfirst.js" "$@"
