# What the shell tests that drive real processes share (sourced by tests/install.sh and
# tests/windows/run.sh), as tests/waitfor.h is for the C++ ones: they wait for what they expect
# with a deadline, never for a fixed time. The sourcing script defines fail and $work.

# Waits until COMMAND succeeds, polling, for at most SECONDS: generous, as the machine may be
# busy building something else.
waitfor() {
    local end=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.2
    done
}

# Runs an X client, cut off after a while: import has been seen to wait for ever on a window
# that SDL had just replaced, and one hung client must fail a step, not hold the whole test.
x() { timeout -k 5 20 "$@"; }

# Starts a virtual X server of our own and points DISPLAY at it; its pid is left in $xvfb for the
# caller to end. -displayfd picks a free display and says which once the server is ready.
startxvfb() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" \
        2>"$work/xvfb.err" &
    xvfb=$!
    waitfor 60 test -s "$work/display" || { cat "$work/xvfb.err"; fail "Xvfb did not start"; }
    export DISPLAY=":$(cat "$work/display")"
    unset WAYLAND_DISPLAY SDL_VIDEODRIVER
}
