# The game asked to end in the middle of its wave, under Wine, read by tests/windows/run.sh,
# whose helpers, game and prefix it uses, and the kept-games folder of tests/windows/keeping.sh:
# its window closed as a window manager closes it (Wine makes that a WM_CLOSE), the session
# ended (wineboot --end-session sends WM_QUERYENDSESSION and WM_ENDSESSION, then ends whatever
# is left of the program), or Ctrl+C in the console it was started from (Wine gives a program a
# console when it writes to a terminal, and delivers the console's Ctrl+C to it as SIGINT). Each
# time the game ends by itself with status 0, the game it kept checks out in the Linux runner to
# an end by Escape, and the game started again offers it; a close at the offer leaves it as it
# was, with status 0.
#
# Wine delivers no other console event (Ctrl+Break, the console's close) to a program: those are
# left untested here.

# The flip a recording's header says the game last stood at.
lastflip() { sed -n '2s/^# last flip 0*\([0-9]\)/\1/p' "$1" 2>/dev/null; }
# The kept game has gone on FLIPS flips since flip FROM.
keptpast() {
    local f n
    f=$(keptfile) && [ -n "$f" ] && n=$(lastflip "$f") && [ -n "$n" ] && [ "$n" -ge $(($1 + $2)) ]
}
# Starts the game as the case HOW needs it, in $pid; $gamepid is the process a Ctrl+C reaches.
startending() {
    local game_cmd=(env SDL_AUDIODRIVER=dummy "$wine" korbeth-td.exe)
    if [ "$1" = ctrlc ]; then
        # A terminal for the game's output alone, so that Wine gives it a console.
        (cd "$game" && exec script -qefc "exec $(printf '%q ' "${game_cmd[@]}") </dev/null \
            2>$(printf '%q' "$work/err")" /dev/null </dev/null >"$work/tty") &
        pid=$!
        waitfor 60 pgrep -P "$pid" >/dev/null || fail "$what: script started no game"
        gamepid=$(pgrep -P "$pid")
    else
        (cd "$game" && exec "${game_cmd[@]}" </dev/null >/dev/null 2>"$work/err") &
        pid=$!
        gamepid=$pid
    fi
}
# Asks the game to end as the case HOW says (--shutdown: and no new session started after).
askend() {
    case "$1" in
    close) x "$native/bin/korbeth-xclose" "$win_id" || fail "$what: korbeth-xclose failed" ;;
    session) timeout 120 "$wine" wineboot --end-session --shutdown </dev/null >/dev/null 2>&1 ||
        fail "$what: wineboot --end-session failed" ;;
    ctrlc) kill -INT "$gamepid" ;;
    esac
}

for how in close session ctrlc; do
    what="korbeth-td.exe asked to end ($how)"
    rm -rf "$kept"
    startending "$how"
    startwave 300
    waitfor 60 keptpast 0 1 || fail "$what: nothing kept in $kept"
    from=$(lastflip "$(keptfile)")
    waitfor 180 keptpast "$from" 300 || fail "$what: the kept game stands at $(lastflip "$(keptfile)")"
    askend "$how"
    endsclean "$what: the game did not end"
    file=$(keptfile)
    [ "$(ls "$kept"/*.txt | wc -l)" -eq 1 ] || fail "$what: $(ls "$kept") kept instead of one game"
    "$native/bin/tdsim" "$file" >"$work/replay.json" ||
        fail "$what: the Linux runner differs from the kept game: $(cat "$work/replay.json")"
    grep -q '"ended":"escape"' "$work/replay.json" ||
        fail "$what: the kept game did not end by Escape: $(cat "$work/replay.json")"
    cp "$file" "$work/ended.txt"

    startending close
    waitfor 180 offered || { cat "$work/err"; fail "$what: started again, it offers no game"; }
    askend close
    endsclean "$what: closed at the offer, the game did not end"
    cmp -s "$file" "$work/ended.txt" || fail "$what: closed at the offer, the kept game changed"
    say "$what: status 0, kept to flip $(lastflip "$file") and ended by Escape, offered again"
done
rm -rf "$kept"
