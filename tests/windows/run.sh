#!/usr/bin/env bash
# The Windows version as a player gets it, under Debian's Wine: the zip holds what it should, laid
# out as it should be, and its programs import only Windows's own DLLs; unpacked, tdsim.exe
# plays the demos to exactly the native runner's end and passes their goldens; recordings cross between the Linux game and the
# Windows one with every checksum matching; korbeth-td.exe in a window on a virtual X server
# shows the title as the Linux game draws it, starts on a click, buys and places a gun and ends
# on Escape with status 0; asked to end in its wave (its window closed, the session's end,
# Ctrl+C in its console) it ends as Escape would, with status 0, keeping the game whole and
# offering it when started again; without a sound device it says so once and plays on; a
# missing file is named with status 1. The installer installs for the user alone, silently
# with /S: the program, its Start-menu shortcuts and its "Installed apps" entry; the installed
# game offers a game killed in the middle of a wave and Enter continues it; the uninstaller,
# silent too, takes away all it installed and leaves the kept games. Every step waits for what
# it expects, with a generous deadline.
#   tests/windows/run.sh [BUILD_WIN [NATIVE_BUILD]]   (build-win and build in the source tree)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
win=${1:-$root/build-win}
native=${2:-$root/build}
work=$(mktemp -d)
pid="" xvfb=""
# The Wine prefix stays in the build folder between runs: a fresh one takes a while to make.
# Shortcuts made in the prefix stay there: Wine would copy them into this machine's own menus.
export WINEPREFIX=$win/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
cleanup() {
    if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi
    # Ends what is left of this prefix's Windows processes, and its server: nothing else's.
    "$wineserver" -k 2>/dev/null || true
    if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' TERM INT
fail() { echo "FAIL: $*"; exit 1; }
for tool in "$wine" Xvfb xdotool import convert compare x86_64-w64-mingw32-objdump; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/test installs it)"
done

. "$root/tests/waitfor.sh"
# A Windows program's text output with the carriage returns its C runtime adds taken out.
unix() { tr -d '\r'; }
say() { echo "windows: $*"; }

version=$(sed -n 's/^project(korbeth-td VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
zip=$win/korbeth-td-$version-windows-x64.zip
top=korbeth-td-$version
[ -f "$zip" ] || fail "no $zip (scripts/windows builds it)"

# --- The zip: the game and the two texts at the top, where a player looks; every picture and
# sound the game's list names in data/, and the replay runner in tools/.
{
    printf '%s\n' korbeth-td.exe LICENSE.txt README.txt tools/tdsim.exe
    grep -o 'X(k[A-Za-z0-9]*, "[^"]*")' "$root/src/assets/assetfiles.h" |
        sed 's/^[^"]*"/data\//; s/")$//'
} | sed "s|^|$top/|" | sort >"$work/want"
cmake -E tar tf "$zip" | grep -v '/$' | sort >"$work/have"
diff "$work/want" "$work/have" >"$work/diff" || { cat "$work/diff"; fail "the zip's files differ"; }
mkdir "$work/unzipped"
(cd "$work/unzipped" && cmake -E tar xf "$zip")
game=$work/unzipped/$top
for text in README.txt LICENSE.txt; do
    lines=$(wc -l <"$game/$text")
    [ "$lines" -gt 3 ] && [ "$(grep -c $'\r$' "$game/$text")" -eq "$lines" ] ||
        fail "$text does not end every line with CR LF"
done
grep -q "$version" "$game/README.txt" || fail "README.txt does not name version $version"
# Every key of the window, as a player looks each up in the README's list.
for key in P Pause F M - = '[' ']' N F11 Alt+Enter I; do
    grep -qE "^  (.* )?$(printf '%s' "$key" | sed 's/[][+]/\\&/g')( |$)" "$game/README.txt" ||
        fail "README.txt's keys do not name $key"
done

# Only Windows's own DLLs are imported; the game is a window program, the runner a console one;
# both carry their version, and the game its icon, as resources.
allowed=" $(echo advapi32 gdi32 imm32 kernel32 msvcrt ole32 oleaut32 setupapi shell32 user32 \
    version winmm) "
for exe in korbeth-td.exe tools/tdsim.exe; do
    x86_64-w64-mingw32-objdump -p "$game/$exe" >"$work/pe"
    while read -r dll; do
        [[ "$allowed" == *" $(basename "${dll,,}" .dll) "* ]] ||
            fail "$exe imports $dll, which is not one of Windows's own"
    done < <(sed -n 's/^[[:space:]]*DLL Name: //p' "$work/pe")
    grep -q "DLL Name: KERNEL32.dll" "$work/pe" || fail "$exe: no import table read"
    strings -e l "$game/$exe" | grep -qx "$version" || fail "$exe: no version resource"
done
grep -q "^Subsystem.*(Windows GUI)" <(x86_64-w64-mingw32-objdump -p "$game/korbeth-td.exe") ||
    fail "korbeth-td.exe is not a window program"
grep -q "^Subsystem.*(Windows CUI)" <(x86_64-w64-mingw32-objdump -p "$game/tools/tdsim.exe") ||
    fail "tdsim.exe is not a console program"
# The icon holds each size Explorer, the Start menu and the taskbar ask for, read from its
# directory (16 bytes an image after a 6-byte header; a side of 256 is written 0).
od -An -v -tu1 "$win/korbeth-td.ico" | tr -s ' \n' '\n' | sed '/^$/d' >"$work/icobytes"
images=$(sed -n 5p "$work/icobytes")
sizes=$(for ((i = 0; i < images; i++)); do sed -n "$((7 + 16 * i))p" "$work/icobytes"; done |
    sed 's/^0$/256/' | sort -n | tr '\n' ' ')
for want in 16 24 32 48 256; do
    [[ " $sizes" == *" $want "* ]] || fail "the icon holds no $want-pixel image (it holds $sizes)"
done
# The icon's first image (where its directory says) is stored whole among the resources.
first=$(od -An -j18 -N4 -tu4 "$win/korbeth-td.ico" | tr -d ' ')
od -An -v -tx1 -j"$first" -N200 "$win/korbeth-td.ico" | tr -d ' \n' >"$work/icon"
od -An -v -tx1 "$game/korbeth-td.exe" | tr -d ' \n' | grep -qFf "$work/icon" ||
    fail "korbeth-td.exe does not carry the game's icon"
say "the zip holds the programs, the data and the texts; only Windows's DLLs are imported"

# --- Wine, in a prefix of its own.
timeout 600 "$wine" wineboot --init >/dev/null 2>&1 || fail "wineboot could not make $WINEPREFIX"
run() { (cd "$game" && "$wine" "$@"); }
# The games' settings, the Windows game's in %APPDATA%\korbeth-td and the Linux game's in a
# folder of this test's own (never the user's), as the tests here expect them: Escape ends at
# once, and no first start's hint stands over the pixels they compare. (The question Escape asks
# otherwise is the window's own, tried in the Linux game's tests.)
app_data=$("$wine" cmd /c echo %APPDATA% 2>/dev/null | unix)
settings=$("$wine" winepath -u "$app_data\\korbeth-td" 2>/dev/null | unix)
[ -n "$settings" ] || fail "winepath cannot place $app_data\\korbeth-td"
export XDG_CONFIG_HOME=$work/config
for folder in "$settings" "$XDG_CONFIG_HOME/korbeth-td"; do
    mkdir -p "$folder"
    printf '# the tests\x27 own\nconfirm_before_ending = off\n' >"$folder/settings.ini"
done

# --help names the games folder as a Windows player finds it, not Linux's.
run korbeth-td.exe --help </dev/null >"$work/help" 2>&1 || fail "korbeth-td.exe --help failed"
grep -qF '(%LOCALAPPDATA%\korbeth-td\games\)' "$work/help" ||
    { cat "$work/help"; fail "--help does not name %LOCALAPPDATA%\\korbeth-td\\games\\"; }
! grep -q XDG "$work/help" || fail "--help names the XDG folders on Windows"
say "--help names %LOCALAPPDATA%\\korbeth-td\\games\\"

# --- The runner: every demo passes through exactly the native runner's states (every entity,
# every second), ends in the same one and meets its golden.
for demo in win stress events; do
    cp "$root/demos/$demo.txt" "$root/demos/$demo.golden" "$game/"
    "$native/bin/tdsim" --trace "$work/native.trace" --every 60 --entities \
        "$root/demos/$demo.txt" >"$work/native.json"
    run tools/tdsim.exe --trace trace.txt --every 60 --entities "$demo.txt" | unix >"$work/windows.json" ||
        fail "tdsim.exe $demo.txt failed"
    cmp -s "$work/native.json" "$work/windows.json" ||
        fail "$demo: tdsim.exe ended elsewhere: $(cat "$work/windows.json")"
    unix <"$game/trace.txt" | cmp -s "$work/native.trace" - ||
        fail "$demo: tdsim.exe's trace parts from the native one"
    rm "$game/trace.txt"
    run tools/tdsim.exe --expect "$demo.golden" "$demo.txt" >/dev/null ||
        fail "$demo: tdsim.exe does not meet $demo.golden"
    rm "$game/$demo.txt" "$game/$demo.golden"
done
say "tdsim.exe plays win, stress and events through the native states and meets every golden"

# --- The window games, on a virtual X server of our own.
startxvfb

# The title as the Linux runner draws it, and the picture a window shows, as PPM.
"$native/bin/tdsim" --ticks 20 --render soft --shot 10:"$work/title.bmp" /dev/null >/dev/null
convert "$work/title.bmp" "$work/title.ppm"

# Grabs the game's window into $work/shot.ppm; false while there is no window to grab. Stops
# the test at once if the game has died instead.
grab() {
    kill -0 "$pid" 2>/dev/null || { cat "$work/err"; fail "$what: the game stopped"; }
    # The newest visible one: SDL may replace its first window by another.
    win_id=$(x xdotool search --onlyvisible --name "^Korbeth's Tower Defense\$" 2>/dev/null |
        tail -1)
    [ -n "$win_id" ] && x import -window "$win_id" -depth 8 "$work/shot.ppm" 2>/dev/null
}
# Pixels of the grab that differ from the picture FILE by more than a few levels.
differing() { compare -metric AE -fuzz 3% "$work/shot.ppm" "$1" null: 2>&1 || true; }
titleshown() { grab && [ "$(differing "$work/title.ppm")" = 0 ]; }
# The game is being played: the side panel's yellow (E4C71B) at (830, 200).
pixel() { convert "$work/shot.ppm" -format "%[hex:p{$1,$2}]" info:; }
playing() { grab && [ "$(pixel 830 200)" = E4C71B ]; }
# The last game is offered over the title: the offer's button (185428) at (220, 292).
offered() { grab && [ "$(pixel 220 292)" = 185428 ]; }
# The money line (Money 250) looks different from when play began.
moneychanged() {
    grab || return 1
    convert "$work/shot.ppm" -crop 100x16+660+450 +repage "$work/money.ppm"
    [ "$(compare -metric AE "$work/money.ppm" "$work/money0.ppm" null: 2>&1 || true)" -gt 10 ]
}
recorded() { grep -q "^# checksum 600 " "$1" 2>/dev/null; }
exited() { ! kill -0 "$pid" 2>/dev/null; }
# From the title, as a player would: a click to begin at (400, $1), a gun bought and placed, and
# Space; fails with $what when the title or the game does not come.
startwave() {
    waitfor 180 titleshown || { cat "$work/err"; fail "$what: no title"; }
    click 400 "$1"
    waitfor 60 playing || { cat "$work/err"; fail "$what: the click did not start a game"; }
    click 685 85
    click 95 35
    key space
}
# Waits for the game to end, then fails with `$1` (what did not end it) unless it ended with
# status 0.
endsclean() {
    waitfor 60 exited || fail "$1"
    local status=0
    wait "$pid" || status=$?
    pid=""
    [ "$status" -eq 0 ] || { cat "$work/err"; fail "$what: ended with status $status"; }
}
key() {
    x xdotool windowfocus "$win_id" 2>/dev/null || true
    waitfor 10 test "$(x xdotool getwindowfocus 2>/dev/null)" = "$win_id" || true
    x xdotool key "$1"
}
click() { x xdotool mousemove --window "$win_id" "$1" "$2" click 1; }

# Plays a short game as a player would and records it: the title (as the Linux game draws it),
# a click, a gun bought and placed, Space, on into the wave until the recording holds its first
# checksum, Escape, status 0. The game is the command after WHAT and RECORDING, run in $game.
playandrecord() {
    what=$1
    local rec=$2
    shift 2
    (cd "$game" && exec env SDL_AUDIODRIVER=dummy "$@" --record "$rec" </dev/null \
        >/dev/null 2>"$work/err") &
    pid=$!
    waitfor 180 titleshown || { cat "$work/err"; fail "$what: no title as the Linux game's" \
        "($(differing "$work/title.ppm") pixels differ)"; }
    click 400 300
    waitfor 60 playing || { cat "$work/err"; fail "$what: the click did not start a game"; }
    convert "$work/shot.ppm" -crop 100x16+660+450 +repage "$work/money0.ppm"
    click 685 85
    click 95 35
    waitfor 60 moneychanged || fail "$what: buying and placing a gun left the money line"
    key space
    waitfor 180 recorded "$game/$rec" || fail "$what: the recording has no checksum at 600"
    key Escape
    endsclean "$what: Escape did not end the game"
    grep -q "^# checksum end " "$game/$rec" || fail "$what: the recording has no end"
    say "$what: title as on Linux, a click started it, a gun changed the money, Escape gave 0"
}

playandrecord "the Linux game" linux.txt "$native/bin/korbeth-td"
playandrecord "korbeth-td.exe" windows.txt "$wine" korbeth-td.exe

# Each recording plays in the other machine's runner with every checksum matching.
run tools/tdsim.exe linux.txt | unix >"$work/replay.json" ||
    fail "tdsim.exe differs from the Linux game's recording: $(cat "$work/replay.json")"
grep -q '"ended":"escape"' "$work/replay.json" || fail "tdsim.exe: $(cat "$work/replay.json")"
"$native/bin/tdsim" "$game/windows.txt" >"$work/replay.json" ||
    fail "the Linux runner differs from korbeth-td.exe's recording: $(cat "$work/replay.json")"
grep -q '"ended":"escape"' "$work/replay.json" || fail "tdsim: $(cat "$work/replay.json")"
say "a recording made on Linux checks out in tdsim.exe, and one made on Windows in tdsim"

# --- The game Escape ended in the middle of its wave goes on where it stood: the window opens
# on the game (not the title), Escape ends it again, and the file, continued in place, still
# checks out in the Linux runner.
cp "$game/windows.txt" "$game/continued.txt"
what="korbeth-td.exe --continue"
(cd "$game" && exec env SDL_AUDIODRIVER=dummy "$wine" korbeth-td.exe --continue continued.txt \
    </dev/null >/dev/null 2>"$work/err") &
pid=$!
waitfor 180 playing || { cat "$work/err"; fail "$what: the window does not show the game"; }
key Escape
endsclean "$what: Escape did not end the game"
grep -q "^# continued at tick " "$game/continued.txt" || fail "$what: nothing was continued"
"$native/bin/tdsim" "$game/continued.txt" >"$work/replay.json" ||
    fail "the Linux runner differs from the continued game: $(cat "$work/replay.json")"
say "korbeth-td.exe --continue: the game where Escape left it, continued in the same file"
. "$root/tests/windows/keeping.sh"
. "$root/tests/windows/ending.sh"

# --- Without a sound device (Wine's sound drivers left out), the game says so in one line and
# plays a short watched game to its end, on SDL's unseen video driver.
printf '2 click 400 300\n10 click 685 85\n12 click 95 35\n20 key space\n300 key escape\n' \
    >"$game/short.txt"
status=0
(cd "$game" && env -u DISPLAY SDL_VIDEODRIVER=dummy \
    WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winealsa.drv,winepulse.drv,wineoss.drv=" \
    timeout 300 "$wine" korbeth-td.exe --speed 4 --play short.txt </dev/null >/dev/null \
    2>"$work/err") || status=$?
unix <"$work/err" >"$work/said"
[ "$status" -eq 0 ] || { cat "$work/said"; fail "without sound: status $status"; }
[ "$(wc -l <"$work/said")" -eq 1 ] && grep -q "no sound" "$work/said" ||
    { cat "$work/said"; fail "without sound: not one line saying so"; }
say "without a sound device: one line ($(cat "$work/said")), and the game played on"

# --- A missing picture is named, with status 1.
rm "$game/data/Town.bmp"
status=0
(cd "$game" && env -u DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    timeout 300 "$wine" korbeth-td.exe </dev/null >/dev/null 2>"$work/err") || status=$?
[ "$status" -eq 1 ] && grep -q "Town.bmp" "$work/err" ||
    { cat "$work/err"; fail "a missing Town.bmp: status $status"; }
say "a missing file is named, with status 1"

# --- The installer: per user, silent with /S, the version in its name and its properties.
setup=$win/korbeth-td-$version-windows-x64-setup.exe
[ -f "$setup" ] || fail "no $setup (scripts/windows builds it)"
strings -e l "$setup" | grep -qx "$version" || fail "the installer carries no version resource"
# A Windows folder of this prefix, as a path here.
folder() { "$wine" winepath -u "$("$wine" cmd /c echo "$1" | unix | tr -d '"')" 2>/dev/null; }
installed=$(folder '%LOCALAPPDATA%\Programs\korbeth-td')
menu=$(folder "%APPDATA%\Microsoft\Windows\Start Menu\Programs")/"Korbeth's Tower Defense"
games=$(folder '%LOCALAPPDATA%\korbeth-td\games')
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\korbeth-td'
[ -n "$installed" ] && [ -n "$games" ] || fail "Wine names no %LOCALAPPDATA%"
rm -rf "$games"
timeout 300 "$wine" "$setup" /S </dev/null >/dev/null 2>&1 || fail "the installer failed"
for f in korbeth-td.exe README.txt LICENSE.txt data/Town.bmp tools/tdsim.exe uninstall.exe; do
    [ -f "$installed/$f" ] || fail "the installer did not put $f in $installed"
done
# Each shortcut leads to the installed program, the second with --continue.
for lnk in "Korbeth's Tower Defense" "Continue the last game"; do
    [ -f "$menu/$lnk.lnk" ] || fail "no Start-menu shortcut \"$lnk\" in $menu"
    { strings "$menu/$lnk.lnk"; strings -e l "$menu/$lnk.lnk"; } >"$work/lnk"
    grep -qi 'Programs\\korbeth-td\\korbeth-td.exe' "$work/lnk" ||
        fail "the shortcut \"$lnk\" does not lead to the installed program"
done
grep -q -- "--continue" <(strings -e l "$menu/Continue the last game.lnk") ||
    fail "the shortcut \"Continue the last game\" does not pass --continue"
"$wine" reg query "$key" 2>/dev/null | unix >"$work/entry"
grep -q "DisplayVersion.*$version" "$work/entry" && grep -q "Publisher.*REG_SZ.*[a-z]" "$work/entry" &&
    grep -q "UninstallString" "$work/entry" ||
    { cat "$work/entry"; fail "no uninstall entry with the version and the publisher under HKCU"; }
say "the installer with /S: the game in $installed, two shortcuts, an entry under HKCU"

# The installed game, started as its shortcut starts it, plays a game into the kept games; the
# game is killed in the middle of a wave; opened again, the window offers it over the title and
# Enter continues it in its own file.
playinstalled() {
    (cd "$installed" && exec env SDL_AUDIODRIVER=dummy "$wine" korbeth-td.exe </dev/null \
        >/dev/null 2>"$work/err") &
    pid=$!
}
what="the installed game"
playinstalled
startwave 220
keptfile() { ls "$games"/*.txt 2>/dev/null | head -1; }
keptrecorded() { recorded "$(keptfile)"; }
waitfor 180 keptrecorded || fail "$what: no game kept in $games with a checksum"
kept=$(keptfile)
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
pid=""
cp "$kept" "$work/killed.txt"
what="the installed game, opened again"
playinstalled
waitfor 180 offered || { cat "$work/err"; fail "$what: the killed game is not offered"; }
key Return
waitfor 180 playing || { cat "$work/err"; fail "$what: Enter did not continue the game"; }
key Escape
endsclean "$what: Escape did not end the game"
[ "$(ls "$games"/*.txt | wc -l)" -eq 1 ] || fail "$what: continued into another file: $(ls "$games")"
grep -q "^# continued at tick " "$kept" || fail "$what: the kept game was not continued"
"$native/bin/tdsim" "$kept" >"$work/replay.json" ||
    fail "the Linux runner differs from the continued game: $(cat "$work/replay.json")"
say "the installed game offered the game killed in its wave, and Enter continued it"

# The uninstaller, silent, takes away the program, its shortcuts and its entry (it finishes
# from a copy of itself, so its work is waited for), and leaves the kept games.
"$wine" "$installed/uninstall.exe" /S </dev/null >/dev/null 2>&1 || fail "the uninstaller failed"
gone() { [ ! -e "$installed" ] && [ ! -e "$menu" ] && ! "$wine" reg query "$key" >/dev/null 2>&1; }
waitfor 120 gone || fail "the uninstaller left $(ls -A "$installed" "$menu" 2>&1 | tr '\n' ' ')"
[ -f "$kept" ] || fail "the uninstaller took the kept games"
say "the uninstaller with /S: the program, its shortcuts and its entry gone, the kept games kept"
echo "Windows tests passed."
