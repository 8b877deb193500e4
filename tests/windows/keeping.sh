# Kept games under Wine, read by tests/windows/run.sh, whose helpers, game and prefix it uses:
# a game started with nothing asked for is kept in %LOCALAPPDATA%\korbeth-td\games; killed in
# the middle of its wave, it goes on with --continue and no file named; while it is played a
# second window is turned away from it, with status 1; Escape ends it with status 0, and the
# file, continued in place, checks out in the Linux runner, with a snapshot kept beside it.

local_app=$("$wine" cmd /c echo %LOCALAPPDATA% 2>/dev/null | unix)
[[ "$local_app" == ?:\\* ]] || fail "Wine names no %LOCALAPPDATA% ($local_app)"
kept=$("$wine" winepath -u "$local_app\\korbeth-td\\games" 2>/dev/null | unix)
[ -n "$kept" ] || fail "winepath cannot place $local_app\\korbeth-td\\games"
rm -rf "$kept"
keptfile() { ls "$kept"/*.txt 2>/dev/null | head -1; }
inwave() { f=$(keptfile) && [ -n "$f" ] && grep -q "^# checksum 600 " "$f"; }

what="korbeth-td.exe keeping a game"
(cd "$game" && exec env SDL_AUDIODRIVER=dummy "$wine" korbeth-td.exe </dev/null >/dev/null \
    2>"$work/err") &
pid=$!
startwave 300
waitfor 180 inwave || fail "$what: nothing kept in $kept with its first checksum"
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
pid=""
file=$(keptfile)
[ "$(ls "$kept"/*.txt | wc -l)" -eq 1 ] || fail "$what: $(ls "$kept") kept instead of one game"
cp "$file" "$work/killed.txt"
say "$what: kept in $local_app\\korbeth-td\\games as $(basename "$file"), killed in its wave"

what="korbeth-td.exe --continue without a file"
(cd "$game" && exec env SDL_AUDIODRIVER=dummy KORBETH_TELL_CONTINUE=1 "$wine" korbeth-td.exe \
    --continue </dev/null >/dev/null 2>"$work/err") &
pid=$!
waitfor 180 playing || { cat "$work/err"; fail "$what: the window does not show the game"; }
waitfor 60 grep -q "continued at tick" "$work/err" || { cat "$work/err"; fail "$what: not continued"; }

# While it is played, a second window on the same game is turned away.
status=0
(cd "$game" && env -u DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 300 "$wine" \
    korbeth-td.exe --continue "$("$wine" winepath -w "$file" 2>/dev/null | unix)" </dev/null \
    >/dev/null 2>"$work/err2") || status=$?
[ "$status" -eq 1 ] && grep -q "another window is playing it" "$work/err2" ||
    { cat "$work/err2"; fail "a second window on a game being played: status $status"; }

key Escape
endsclean "$what: Escape did not end the game"
[ "$(ls "$kept"/*.txt | wc -l)" -eq 1 ] || fail "$what: continued elsewhere: $(ls "$kept")"
[ -f "${file%.txt}.snap" ] || fail "$what: no snapshot kept beside $(basename "$file")"
# What was kept stays as it was but for the flip the header names, and the game goes on after it.
kept_size=$(stat -c %s "$work/killed.txt")
cmp -s <(tail -n +3 "$work/killed.txt") <(head -c "$kept_size" "$file" | tail -n +3) ||
    fail "$what: what was kept before changed"
tail -c +$((kept_size + 1)) "$file" | head -1 | grep -q "^# continued at tick " ||
    fail "$what: not continued after what was kept"
"$native/bin/tdsim" "$file" >"$work/replay.json" ||
    fail "the Linux runner differs from the continued game: $(cat "$work/replay.json")"
grep -q '"ended":"escape"' "$work/replay.json" || fail "tdsim: $(cat "$work/replay.json")"
say "$what: the last game kept went on in its file; a second window was turned away"
rm -rf "$kept"
