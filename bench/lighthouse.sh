#!/bin/bash
# Lighthouse's audit of the web version as a phone sees it: its mobile defaults (a mid-range
# phone's screen, the CPU four times slower, slow 4G simulated), Debian's Chromium, the site
# served gzipped as a plain static host serves it. Prints the four scores (performance,
# accessibility, best practices, SEO), the largest contentful paint and the other timings
# performance is made of, and leaves the whole report beside the build.
#
#   bench/lighthouse.sh [--brotli]
#       (after scripts/web; Lighthouse 12.2.3, pinned in bench/lighthouse/package-lock.json, is
#        installed into build-web/lighthouse/; --brotli serves the Brotli copies too)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${KORBETH_WEB_BUILD:-$here/build-web}
[ -f "$build/site/korbeth-td.js" ] || { echo "lighthouse: no web build; run scripts/web first" >&2; exit 1; }
. "$here/scripts/deps.sh"
command -v node >/dev/null || need_packages nodejs
command -v npm >/dev/null || need_packages npm
need_packages chromium

npm=$build/lighthouse
if ! cmp -s "$here/bench/lighthouse/package-lock.json" "$npm/package-lock.json" 2>/dev/null ||
    [ ! -x "$npm/node_modules/.bin/lighthouse" ]; then
    rm -rf "$npm"
    mkdir -p "$npm"
    cp "$here/bench/lighthouse/package.json" "$here/bench/lighthouse/package-lock.json" "$npm/"
    (cd "$npm" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
fi

encodings=gzip
[ "${1:-}" = --brotli ] && encodings=br,gzip
log=$(mktemp)
node "$here/web/serve.js" "$build/site" 0 --encodings "$encodings" >"$log" &
server=$!
trap 'kill $server 2>/dev/null; rm -f "$log"' EXIT
for _ in $(seq 100); do grep -q http "$log" && break; sleep 0.1; done
url=$(grep -o 'http://[^ ]*' "$log")

report=$build/lighthouse-report.json
# A profile of its own, and no calls home, which this closed network refuses.
"$npm/node_modules/.bin/lighthouse" "$url" --quiet --output=json --output-path="$report" \
    --chrome-path=/usr/bin/chromium \
    --chrome-flags="--headless=new --no-sandbox --disable-gpu --disable-background-networking --disable-component-update --disable-sync --no-first-run" \
    --only-categories=performance,accessibility,best-practices,seo
node - "$report" "$encodings" <<'JS'
const report = require(process.argv[2]);
const score = (c) => Math.round(report.categories[c].score * 100);
console.log(`Lighthouse ${report.lighthouseVersion}, ${report.configSettings.formFactor}, ` +
            `served with ${process.argv[3]}: performance ${score("performance")}, ` +
            `accessibility ${score("accessibility")}, best practices ${score("best-practices")}, ` +
            `SEO ${score("seo")}`);
for (const id of ["first-contentful-paint", "largest-contentful-paint", "total-blocking-time",
                  "cumulative-layout-shift", "speed-index", "interactive"])
    console.log(`  ${report.audits[id].title}: ${report.audits[id].displayValue}`);
for (const c of ["accessibility", "best-practices", "seo"])
    for (const ref of report.categories[c].auditRefs) {
        const a = report.audits[ref.id];
        if (ref.weight > 0 && a.score !== null && a.score < 1) console.log(`  ${c} misses: ${a.title}`);
    }
JS
echo "the whole report: $report"
