#!/usr/bin/env bash
# Installs the game into a scratch prefix, checks the menu entry and the files, then starts
# the installed game from an unrelated folder (also after moving the whole prefix) and sees it
# load every file and stay up on its title screen.
#   tests/install.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
p=$work/prefix
[ -x "$p/bin/korbeth-td" ] || fail "no bin/korbeth-td"
for f in "White Enemy.bmp" "Road map.bmp" "explode.bmp" "Sonar.wav" "gun shot2.wav" "bomb4.wav" \
         "korbeth-td-icon.bmp"; do
    [ -s "$p/share/korbeth-td/$f" ] || fail "no share/korbeth-td/$f"
done
[ -s "$p/share/icons/hicolor/64x64/apps/korbeth-td.png" ] || fail "no hicolor icon"
desktop-file-validate "$p/share/applications/korbeth-td.desktop" || fail "desktop entry invalid"

# Runs the installed game for two seconds from a folder with no data in it.
startsup() {
    local exe=$1 what=$2
    mkdir -p "$work/elsewhere"
    (cd "$work/elsewhere" && exec env -u DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        "$exe" </dev/null >"$work/out" 2>"$work/err") &
    pid=$!
    sleep 2
    kill -0 "$pid" 2>/dev/null || { cat "$work/err"; fail "$what: the game stopped"; }
    kill -KILL "$pid"; wait "$pid" 2>/dev/null || true; pid=""
    [ ! -s "$work/err" ] || { cat "$work/err"; fail "$what: the game complained"; }
    echo "$what: ran 2 s from another folder, quiet"
}
startsup "$p/bin/korbeth-td" "installed"

# The prefix moved somewhere else: the data are found relative to the program.
mv "$p" "$work/moved"
startsup "$work/moved/bin/korbeth-td" "moved prefix"

# And without its data the moved game says which file it misses.
rm "$work/moved/share/korbeth-td/Town.bmp"
set +e
(cd "$work/elsewhere" && env -u DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$work/moved/bin/korbeth-td" </dev/null >/dev/null 2>"$work/err")
status=$?
set -e
[ "$status" -ne 0 ] && grep -q "Town.bmp" "$work/err" || { cat "$work/err"; fail "missing file not named"; }
# The Debian package: its dependencies come from the libraries the game links, and the game
# it holds runs from wherever its files are unpacked.
if command -v dpkg-shlibdeps >/dev/null && command -v dpkg-deb >/dev/null; then
    cpack -B "$work/pkg" --config "$build/CPackConfig.cmake" >/dev/null
    deb=$(ls "$work"/pkg/*.deb)
    deps=$(dpkg-deb -f "$deb" Depends)
    case "$deps" in *libsdl2-2.0*libsdl2-mixer*) ;; *) fail "package depends on: $deps" ;; esac
    dpkg-deb -x "$deb" "$work/unpacked"
    [ -s "$work/unpacked/usr/share/korbeth-td/Road map.bmp" ] || fail "package lacks the data"
    startsup "$work/unpacked/usr/bin/korbeth-td" "unpacked package"
else
    echo "dpkg-deb or dpkg-shlibdeps missing: package not checked"
fi
echo "install: ok"
