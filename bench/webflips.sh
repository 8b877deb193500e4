#!/bin/bash
# The web version's frame pacing: plays the first wave with two guns in Debian's headless
# Chromium and prints the page's own flip intervals over it: median, 99th percentile, slowest.
#
#   bench/webflips.sh [--seconds N] [--renderer NAME]   (after scripts/web; default 12 s, the
#                                                         software renderer)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
[ -f "${KORBETH_WEB_BUILD:-$here/build-web}/site/korbeth-td.js" ] ||
    { echo "webflips: no web build; run scripts/web first" >&2; exit 1; }
. "$here/tests/web/deps.sh"
web_test_deps
exec node "$here/bench/webflips.js" "$@"
