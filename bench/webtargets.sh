#!/bin/bash
# How large the game's targets are on a phone: the page in Debian's headless Chromium emulating
# 375x667 and 412x915 phones, sideways and upright; prints a table of every target's size in
# CSS pixels and millimetres at the fit, and the zoom that brings it to 9 mm (docs/web.md
# keeps the table).
#
#   bench/webtargets.sh      (after scripts/web; KORBETH_WEB_BUILD names another web build)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
[ -f "${KORBETH_WEB_BUILD:-$here/build-web}/site/korbeth-td.js" ] ||
    { echo "webtargets: no web build; run scripts/web first" >&2; exit 1; }
. "$here/tests/web/deps.sh"
web_test_deps
exec node "$here/bench/webtargets.js" "$@"
