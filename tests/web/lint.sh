#!/usr/bin/env bash
# Checks the page's JavaScript (web/*.js) and the web tests' (tests/web/*.js) with ESLint, pinned
# in package-lock.json and installed into build-web/npm by deps.sh, by the rules of
# eslint.config.cjs at the top of the tree; any warning fails it too. Needs no build.
#   tests/web/lint.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
. "$here/deps.sh"
web_npm_deps
cd "$root"
exec node "$WEB_NPM/node_modules/eslint/bin/eslint.js" --max-warnings 0 web/*.js tests/web/*.js
