# What the web tests and the web benchmark need beside build-web/: Debian's Chromium, and the
# pinned puppeteer-core of package-lock.json installed into build-web/npm (not the source tree).
# Sourced; web_test_deps installs what is missing and points NODE_PATH at the modules.
web_test_deps() {
    local root here npmdir
    here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
    root=$(cd "$here/../.." && pwd)
    . "$root/scripts/deps.sh"
    need_packages chromium
    command -v node >/dev/null || need_packages nodejs
    command -v npm >/dev/null || need_packages npm
    npmdir=${KORBETH_WEB_BUILD:-$root/build-web}/npm
    # npm ci again only when the lock file has changed since the last install.
    if ! cmp -s "$here/package-lock.json" "$npmdir/package-lock.json" 2>/dev/null ||
        [ ! -d "$npmdir/node_modules/puppeteer-core" ]; then
        rm -rf "$npmdir"
        mkdir -p "$npmdir"
        cp "$here/package.json" "$here/package-lock.json" "$npmdir/"
        (cd "$npmdir" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
    fi
    export NODE_PATH=$npmdir/node_modules${NODE_PATH:+:$NODE_PATH}
}
