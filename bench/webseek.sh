#!/bin/bash
# How long a seek takes in the web page: the win demo watched in Debian's headless Chromium at
# 4x CPU throttle (a phone's speed), paused, then taken to random flips across it by the
# timeline; each seek timed from the page's asking to the timeline standing at the flip asked.
# Prints "seek: N seeks, median X ms, max Y ms".
#
#   bench/webseek.sh [--seeks N] [--throttle R] [--seed S]
#       (after scripts/web; default 100 seeks at 4x; KORBETH_WEB_BUILD names another web build)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
[ -f "${KORBETH_WEB_BUILD:-$here/build-web}/site/korbeth-td.js" ] ||
    { echo "webseek: no web build; run scripts/web first" >&2; exit 1; }
. "$here/tests/web/deps.sh"
web_test_deps
exec node "$here/bench/webseek.js" "$@"
