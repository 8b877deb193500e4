# What the web tests, their lint step and the web benchmark need beside build-web/: Debian's
# Chromium, and the pinned npm modules of package-lock.json (puppeteer-core, and ESLint with
# its rules and globals) installed into build-web/npm (not the source tree). Sourced:
# web_npm_deps installs the modules if missing, points NODE_PATH at them and leaves their folder
# in WEB_NPM; web_test_deps does that and installs Chromium too.
web_npm_deps() {
    local root here
    here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
    root=$(cd "$here/../.." && pwd)
    . "$root/scripts/deps.sh"
    command -v node >/dev/null || need_packages nodejs
    command -v npm >/dev/null || need_packages npm
    WEB_NPM=${KORBETH_WEB_BUILD:-$root/build-web}/npm
    # npm ci again only when the lock file has changed since the last install.
    if ! cmp -s "$here/package-lock.json" "$WEB_NPM/package-lock.json" 2>/dev/null ||
        [ ! -d "$WEB_NPM/node_modules/puppeteer-core" ] ||
        [ ! -d "$WEB_NPM/node_modules/eslint" ]; then
        rm -rf "$WEB_NPM"
        mkdir -p "$WEB_NPM"
        cp "$here/package.json" "$here/package-lock.json" "$WEB_NPM/"
        (cd "$WEB_NPM" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
    fi
    export NODE_PATH=$WEB_NPM/node_modules${NODE_PATH:+:$NODE_PATH}
}

web_test_deps() {
    local root
    root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
    . "$root/scripts/deps.sh"
    need_packages chromium
    web_npm_deps
}
