#!/usr/bin/env bash
# Runs the web version's tests: the Node runner against the native one, and the page played in
# Debian's headless Chromium. Needs scripts/web's build-web/ and a native build's tdsim in
# build/ (other folders through KORBETH_WEB_BUILD and KORBETH_NATIVE_BUILD).
#   tests/web/run.sh [TEST FILE...]      all of tests/web/*.test.js when none is named
# With KORBETH_WEB_CHECKED=1 the page tests play the checked build (build-web/checked, with
# Emscripten's assertions) in place of the site's (helpers.js).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/deps.sh"
web_test_deps
cd "$here"
[ $# -gt 0 ] || set -- *.test.js
# One file at a time: the runner's replays would otherwise slow the browser's frames.
status=0
for file in "$@"; do
    node --test "$file" || status=1
done
exit $status
