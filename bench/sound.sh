#!/bin/bash
# The sound bench: renders the sound tracks of the win, events and stress demos as the window's
# mixer would play them (channels at a quarter volume, then the limiter) and prints what the
# sounds are designed against: clipped samples, the samples the limiter lowered, the peak inside
# the mixer and after it, the loudest single play, the busiest ten seconds of each demo, the most
# plays at once; each sound alone; then how steady the radar's sonar stays when it is started
# every frame for 25, 30 and 35 frames (levels 1 to 3), with plays on their frames and on the
# mixer's 1024-sample buffers.
#
#   bench/sound.sh [BUILD_DIR] [OUT_DIR]    (default: build; OUT_DIR keeps the rendered WAVs)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
soundtrack="$build/bin/soundtrack"
[ -x "$soundtrack" ] || { echo "sound: no $soundtrack; build the soundtrack target" >&2; exit 1; }
if [ -n "${2:-}" ]; then
    out=$2
    mkdir -p "$out"
else
    out=$(mktemp -d)
    trap 'rm -rf "$out"' EXIT
fi

echo "Goals: no clipped sample; loudest single play -6 to -1 dBFS; busiest 10 s below 0 dBFS;"
echo "       sonar envelope dips no deeper than 6 dB; under 32 plays at once."
echo "(dBFS; 'in mixer' is the channels' sum before the limiter, where 0 would be SDL's clamp)"
printf '%-7s %6s %8s %8s %9s %7s %10s %11s %8s %9s %4s\n' demo plays clipped limited \
    "in mixer" peak "loudest 1" "busiest 10s" "at once" channels cut
for demo in win events stress; do
    "$soundtrack" --figures "$here/demos/$demo.txt" "$out/$demo.wav" >"$out/$demo.figures"
    field() { sed -n "s/^$1  *\([-0-9.]*\).*/\1/p" "$out/$demo.figures"; }
    printf '%-7s %6s %8s %8s %9s %7s %10s %11s %8s %9s %4s\n' "$demo" "$(field plays)" \
        "$(field 'clipped samples')" "$(field 'limited samples')" \
        "$(field 'peak inside the mixer')" "$(field peak)" "$(field 'loudest single play')" \
        "$(field 'busiest 10 s peak')" "$(field 'most plays at once')" \
        "$(field 'most channels busy')" "$(field 'plays cut short')"
done
echo
echo "Each sound in stress, and its peak alone out of the mixer:"
sed -n 's/^  \(.*\.wav\)  *\([0-9]*\) plays, alone  *\([-0-9.]*\) dBFS/  \1: \2 plays, \3 dBFS/p' \
    "$out/stress.figures"
echo
printf '%-22s %10s %10s %10s\n' "sonar started N times" "N = 25" "N = 30" "N = 35"
for quantum in 0 1024; do
    row=()
    for n in 25 30 35; do
        row+=("$("$soundtrack" --ping "$n" --quantum "$quantum" |
            sed -n 's/^deepest envelope dip  *\([-0-9.]*\).*/\1 dB/p')")
    done
    label="dip, plays on frames"
    [ "$quantum" = 0 ] || label="dip, $quantum-sample bufs"
    printf '%-22s %10s %10s %10s\n' "$label" "${row[@]}"
done
echo "Peak of the 25-fold sonar: $("$soundtrack" --ping 25 | sed -n 's/^peak  *//p')"
[ -z "${2:-}" ] || echo "Sound tracks written to $out"
