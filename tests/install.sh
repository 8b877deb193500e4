#!/usr/bin/env bash
# Installs the game as a user would (into a scratch prefix, later moved whole) and as Debian would
# (the package of scripts/package, checked by lintian and unpacked into a scratch root), checks
# the menu entry, the manual page and the software-centre entry, and plays each install as a
# player would: started from an unrelated folder in a window on a virtual X server of its own,
# it must show its title screen, start a game on a click and end with status 0 on Escape,
# keeping the game; the menu entry's second action takes it up again. A missing file must be
# named.
#   tests/install.sh BUILD_DIR [PACKAGE_BUILD_DIR]      (default: build-deb in the source tree)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
pkgbuild=${2:-$root/build-deb}
work=$(mktemp -d)
pid="" xvfb=""
trap 'if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi
      if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
      rm -rf "$work"' EXIT
trap 'exit 1' TERM INT # so that a timed-out test still stops its game and its X server
fail() { echo "FAIL: $*"; exit 1; }
for tool in Xvfb xdotool import convert man appstreamcli lintian desktop-file-validate \
            dpkg-deb dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/test installs it)"
done

. "$root/tests/waitfor.sh"

# The manual page renders without a complaint from man or groff, and the software-centre entry
# and the menu entry it launches are valid, in the tree whose top (holding usr/) is $1.
checkdocs() {
    local tree=$1 what=$2
    local page=$tree/usr/share/man/man6/korbeth-td.6.gz
    MANWIDTH=80 man --warnings -l "$page" >"$work/man.txt" 2>"$work/man.err" ||
        fail "$what: man could not render $page"
    [ ! -s "$work/man.err" ] || { cat "$work/man.err"; fail "$what: the manual page has faults"; }
    for section in NAME SYNOPSIS OPTIONS KEYS FILES "EXIT STATUS"; do
        grep -q "^$section" "$work/man.txt" || fail "$what: the manual page has no $section"
    done
    desktop-file-validate "$tree/usr/share/applications/korbeth-td.desktop" ||
        fail "$what: desktop entry invalid"
    appstreamcli validate-tree --no-net "$tree" >"$work/as.txt" 2>&1 ||
        { cat "$work/as.txt"; fail "$what: the software-centre entry is invalid"; }
}

# --- A virtual X server of our own.
startxvfb
mkdir -p "$work/elsewhere"

# Grabs the game's window into $work/shot.png; false while there is no window to grab. Stops
# the test at once if the game has died instead.
grab() {
    kill -0 "$pid" 2>/dev/null || { cat "$work/err"; fail "$what: the game stopped"; }
    # The newest visible one: SDL may replace its first window by another.
    win=$(x xdotool search --onlyvisible --name "^Korbeth's Tower Defense\$" 2>/dev/null | tail -1)
    [ -n "$win" ] && x import -window "$win" -depth 8 "$work/shot.png" 2>/dev/null
}
# The title screen is up: the white letters of "Click to Begin" (scale 3 at 150, 200) on black.
titleshown() {
    grab || return 1
    local white
    white=$(convert "$work/shot.png" -crop 336x48+150+200 +repage -colorspace gray \
        -threshold 85% -format '%[fx:round(mean*w*h)]' info:) || return 1
    [ "$white" -gt 500 ]
}
# The game is being played: the side panel's yellow (E4C71B) at (830, 200).
playing() {
    grab || return 1
    local rgb
    rgb=$(convert "$work/shot.png" -format '%[hex:p{830,200}]' info:) || return 1
    local r=$((16#${rgb:0:2})) g=$((16#${rgb:2:2})) b=$((16#${rgb:4:2}))
    [ $((r - 0xE4)) -ge -4 ] && [ $((r - 0xE4)) -le 4 ] && [ $((g - 0xC7)) -ge -4 ] &&
        [ $((g - 0xC7)) -le 4 ] && [ $((b - 0x1B)) -ge -4 ] && [ $((b - 0x1B)) -le 4 ]
}
exited() { ! kill -0 "$pid" 2>/dev/null; }

# Starts the game EXE (with its further arguments) from a folder with no data in it, its games
# kept in $work/state and its settings in $work/config, never the user's.
launch() {
    # Under the sanitizers: the window's system libraries leave allocations behind at exit
    # that are not the game's.
    local asan=${ASAN_OPTIONS:-}
    (cd "$work/elsewhere" && exec env SDL_AUDIODRIVER=dummy XDG_STATE_HOME="$work/state" \
        XDG_CONFIG_HOME="$work/config" ASAN_OPTIONS="${asan:+$asan:}detect_leaks=0" "$@" \
        </dev/null >/dev/null 2>"$work/err") &
    pid=$!
}
# Presses Escape in the game, and Enter to its "End this game?", and expects it to end with
# status 0.
escapes() {
    x xdotool windowfocus --sync "$win" || true
    x xdotool key Escape Return
    waitfor 60 exited || fail "$what: Escape did not end the game within 60 s"
    local status=0
    wait "$pid" || status=$?
    pid=""
    [ "$status" -eq 0 ] || { cat "$work/err"; fail "$what: ended with status $status"; }
}

# Starts the game EXE from a folder with no data in it, waits for its title screen, clicks it
# away, waits for the map and its side panel, presses Escape and expects it to end with status 0,
# the game kept in the games folder.
playsup() {
    local exe=$1
    what=$2
    rm -rf "$work/state"
    launch "$exe"
    waitfor 90 titleshown || { cat "$work/err"; fail "$what: no title screen within 90 s"; }
    x xdotool mousemove --window "$win" 400 300
    x xdotool click 1
    waitfor 60 playing || { cat "$work/err"; fail "$what: the click did not start a game"; }
    escapes
    ls "$work/state/korbeth-td/games/"*.txt >/dev/null 2>&1 || fail "$what: the game was not kept"
    echo "$what: from another folder, showed its title screen, started a game, ended on Escape"
}

# The menu entry's second action, as the entry's own Exec line says it, takes the game that
# playsup left (ended with Escape in its middle) up again: the map shows at once.
continues() {
    local exe=$1 entry=$2
    what=$3
    local action
    action=$(sed -n '/^\[Desktop Action continue\]/,/^\[/s/^Exec=korbeth-td //p' "$entry")
    [ "$action" = "--continue" ] || fail "$what: the menu entry has no action to continue"
    launch "$exe" $action
    waitfor 90 playing || { cat "$work/err"; fail "$what: the last game did not go on"; }
    escapes
    grep -q "^# continued at tick " "$work/state/korbeth-td/games/"*.txt ||
        fail "$what: the game did not go on in its file"
    echo "$what: the menu entry's \"Continue the last game\" took the last game up again"
}

# Without TOWN_BMP beside it, the game EXE must stop with its name. The dummy video driver is
# asked for by name: the file is missed before any window opens.
namesmissing() {
    local exe=$1 what=$2 status=0
    (cd "$work/elsewhere" && exec env -u DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config" "$exe" </dev/null >/dev/null \
        2>"$work/err") || status=$?
    [ "$status" -eq 1 ] && grep -q "Town.bmp" "$work/err" ||
        { cat "$work/err"; fail "$what: missing file not named (status $status)"; }
    echo "$what: a missing file is named"
}

# --- A plain install into a prefix keeps bin/.
cmake --install "$build" --prefix "$work/root/usr" >/dev/null
p=$work/root/usr
[ -x "$p/bin/korbeth-td" ] || fail "no bin/korbeth-td"
for f in "White Enemy.bmp" "Road map.bmp" "explode.bmp" "Sonar.wav" "gun shot2.wav" "bomb4.wav" \
         "korbeth-td-icon.bmp"; do
    [ -s "$p/share/korbeth-td/$f" ] || fail "no share/korbeth-td/$f"
done
[ -s "$p/share/icons/hicolor/64x64/apps/korbeth-td.png" ] || fail "no hicolor icon"
for f in copyright changelog.gz; do
    [ -s "$p/share/doc/korbeth-td/$f" ] || fail "no share/doc/korbeth-td/$f"
done
checkdocs "$work/root" "installed"
playsup "$p/bin/korbeth-td" "installed"

# The prefix moved somewhere else: the data are found relative to the program.
mv "$p" "$work/moved"
playsup "$work/moved/bin/korbeth-td" "moved prefix"
rm "$work/moved/share/korbeth-td/Town.bmp"
namesmissing "$work/moved/bin/korbeth-td" "moved prefix"

# --- The Debian package: lintian finds no error and no warning, its dependencies come from the
# libraries the game links, and the game it holds runs from /usr/games wherever it is unpacked.
scripts=$root/scripts/package
"$scripts" "$pkgbuild" >"$work/package.log" 2>&1 || { cat "$work/package.log"; fail "no package"; }
deb=$(tail -1 "$work/package.log")
lintian --fail-on error,warning "$deb" 2>/dev/null | tee "$work/lintian.txt" ||
    fail "lintian finds errors or warnings in the package"
echo "lintian: $(grep -c . "$work/lintian.txt") informational tags or notes, no error or warning"
deps=$(dpkg-deb -f "$deb" Depends)
case "$deps" in *libsdl2-2.0*libsdl2-mixer*) ;; *) fail "package depends on: $deps" ;; esac
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "package not in the games section"
u=$work/unpacked
dpkg-deb -x "$deb" "$u"
[ -x "$u/usr/games/korbeth-td" ] || fail "the package has no /usr/games/korbeth-td"
[ ! -e "$u/usr/bin" ] || fail "the package has a /usr/bin"
[ -s "$u/usr/share/korbeth-td/Road map.bmp" ] || fail "package lacks the data"
checkdocs "$u" "package"
grep -q "/usr/share/korbeth-td" "$work/man.txt" || fail "the manual page names another data folder"
playsup "$u/usr/games/korbeth-td" "unpacked package"
continues "$u/usr/games/korbeth-td" "$u/usr/share/applications/korbeth-td.desktop" \
    "unpacked package"
# An installed copy of the package would be found by the folder compiled in, whatever the
# unpacked one holds; only without one does a missing file prove the relative search.
if [ ! -e /usr/share/korbeth-td ]; then
    rm "$u/usr/share/korbeth-td/Town.bmp"
    namesmissing "$u/usr/games/korbeth-td" "unpacked package"
fi
echo "install: ok"
