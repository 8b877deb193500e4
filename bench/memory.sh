#!/bin/bash
# The desktop game's memory: watches the first TICKS flips of the stress demo in the real window
# (on a virtual X server of its own, at four times the speed), once with the window's default
# renderer and once drawn in software, and prints the peak resident memory of each run. Given a
# second build (an older one, say), each run is made with both, one right after the other.
#
#   bench/memory.sh [BUILD_DIR [BASELINE_BUILD_DIR]]      (default: build; TICKS=7200)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
builds=("${1:-$here/build}")
[ $# -lt 2 ] || builds+=("$2")
for b in "${builds[@]}"; do
    [ -x "$b/bin/korbeth-td" ] || { echo "memory: no $b/bin/korbeth-td; build first" >&2; exit 1; }
done
ticks=${TICKS:-7200}
# shellcheck source=../scripts/deps.sh
source "$here/scripts/deps.sh"
[ -x /usr/bin/time ] || need_packages time
command -v Xvfb >/dev/null || need_packages xvfb

work=$(mktemp -d)
xvfb=
trap '[ -z "$xvfb" ] || kill "$xvfb"; rm -rf "$work"' EXIT
fail() { echo "memory: $*" >&2; exit 1; }
# shellcheck source=../tests/waitfor.sh
source "$here/tests/waitfor.sh"
startxvfb

# The demo up to the stretch measured, then Escape.
awk -v end="$ticks" '/^#/ || $1 < end' "$here/demos/stress.txt" >"$work/play.txt"
echo "$ticks key escape" >>"$work/play.txt"

printf '%-9s %9s %7s  %s\n' renderer "peak MB" status build
for renderer in default software; do
    for b in "${builds[@]}"; do
        if [ "$renderer" = software ]; then export SDL_RENDER_DRIVER=software; else
            unset SDL_RENDER_DRIVER; fi
        status=0
        SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$work/config" /usr/bin/time -v -o "$work/time" "$b/bin/korbeth-td" \
            --play "$work/play.txt" --speed 4 >/dev/null 2>"$work/err" || status=$?
        kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time")
        printf '%-9s %9.1f %7s  %s\n' "$renderer" "$(awk "BEGIN { print $kb / 1024 }")" \
            "$status" "$(basename "$b")"
    done
done
