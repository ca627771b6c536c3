#!/usr/bin/env bash
# The window comes back as the player left it, under a real window manager (whose decorations shift
# every position): moved and resized, then maximised, then full screen, across restarts; a stored
# place that is on no display any more is brought back whole; the window never shrinks below its
# minimum.
# Runs on a private Xvfb display with openbox; skips (status 77) when a tool is missing.
# usage: window_placement.sh EXE WORKDIR
set -uo pipefail
exe=$1 work=$2

skip() { echo "skipped: $*"; exit 77; }
fail() {
    echo "FAIL: $*"
    for f in window.json stderr; do [ -f "$work/$f" ] && { echo "--- $f"; cat "$work/$f"; echo; }; done
    exit 1
}
for tool in Xvfb openbox xdotool wmctrl xwininfo xprop; do
    command -v $tool >/dev/null || skip "$tool is not installed (scripts/setup.sh installs it)"
done

rm -rf "$work"
mkdir -p "$work/data"
xvfb="" wm="" game=""
cleanup() {
    [ -n "$game" ] && kill -9 "$game" 2>/dev/null
    [ -n "$wm" ] && kill "$wm" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
}
trap cleanup EXIT

screenW=1280 screenH=1024
Xvfb -displayfd 3 -screen 0 ${screenW}x${screenH}x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"
openbox >"$work/openbox.log" 2>&1 &
wm=$!
for _ in $(seq 100); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
wmctrl -m >/dev/null 2>&1 || fail "openbox did not start"

win=""
# What the display and the game were doing, for a window that did not come.
describe() {
    echo "--- windows the window manager lists"
    wmctrl -lp
    echo "--- top-level windows"
    xwininfo -root -children | sed -n '/children:/,$p'
    kill -0 "$wm" 2>/dev/null || echo "--- openbox is gone: $(tail -5 "$work/openbox.log")"
    echo "--- the game's log"
    tail -20 "$work/data/logs/zentrix-crumbix.log" 2>/dev/null
}
# Starts the game and waits until its window is mapped and framed: up to a minute while the game
# runs, as a machine busy with other tests can take long to get there.
start() {
    ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0" \
        "$exe" --data-dir "$work/data" >"$work/stdout" 2>"$work/stderr" &
    game=$!
    win=""
    for _ in $(seq 600); do
        win=$(wmctrl -lp | awk -v p="$game" '$3 == p { print $1; exit }')
        [ -n "$win" ] && xprop -id "$win" _NET_FRAME_EXTENTS | grep -q = && break
        kill -0 "$game" 2>/dev/null || fail "the game ended at start"
        sleep 0.1
    done
    [ -n "$win" ] || fail "no game window within 60 s
$(describe)"
    settle
}
# Lets the window manager and the game catch up with the last request.
settle() { sleep 1.5; }
# Polls a condition for up to 20 s: a loaded machine may take longer than one settle to get there.
eventually() {
    for _ in $(seq 200); do "$@" && return 0; sleep 0.1; done
    "$@"
}
inside_is() { [ "$(inside)" = "$1" ]; }
size_is() { [ "$(inside | cut -d' ' -f3-)" = "$1" ]; }
# Closes the window as its close button does and waits for an orderly exit.
stop() {
    wmctrl -ic "$win"
    for _ in $(seq 300); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$game" 2>/dev/null && fail "still running 30 s after its window was closed"
    wait "$game"
    local rc=$?
    game=""
    [ "$rc" -eq 0 ] || fail "exit status $rc"
}
# The window's inside on the screen: "X Y W H".
inside() {
    xwininfo -id "$win" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
        /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print x, y, w, h }'
}
maximised() { xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ; }

# Moved and resized, then restarted: the same place and size.
start
xdotool windowmove "$win" 150 60
xdotool windowsize "$win" 480 800
eventually size_is "480 800" || fail "the window manager did not resize it: $(inside)"
settle
left=$(inside)
stop
start
eventually inside_is "$left" || fail "reopened at $(inside), left at $left"

# Maximised, then restarted: maximised again, and un-maximising goes back to the place before.
wmctrl -i -r "$win" -b add,maximized_vert,maximized_horz
eventually maximised || fail "the window manager did not maximise it"
settle
stop
start
eventually maximised || fail "reopened not maximised"
wmctrl -i -r "$win" -b remove,maximized_vert,maximized_horz
eventually inside_is "$left" || fail "un-maximised to $(inside), the normal place was $left"

# Full screen (the game's own F11), then restarted: full screen again, and leaving it goes back to
# the normal place.
fullscreen() { xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }
settle
xdotool windowactivate --sync "$win" key F11
eventually fullscreen || fail "F11 did not make it full screen"
settle
stop
grep -q '"fullscreen":true' "$work/data/window.json" || fail "full screen not stored"
start
eventually fullscreen || fail "reopened not full screen"
xdotool windowactivate --sync "$win" key F11
eventually inside_is "$left" || fail "left full screen to $(inside), the normal place was $left"

# Never below the minimum size.
xdotool windowsize "$win" 100 100
settle
read -r _ _ w h <<<"$(inside)"
[ "$w" -ge 320 ] && [ "$h" -ge 568 ] || fail "shrunk to ${w}x${h}"

# The frame as this window manager draws it, which the game keeps with the place: "left right top bottom".
read -r fl fr ft fb <<<"$(xprop -id "$win" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
stop

# A place from a display that is gone, and one hanging off this display's corner: the window opens
# whole on this display, title bar and bottom edge included.
# The window at its stored size, frame included, inside the screen.
whole() {
    local x y w h
    read -r x y w h <<<"$(inside)"
    [ "$w $h" = "600 900" ] && [ $((x - fl)) -ge 0 ] && [ $((y - ft)) -ge 0 ] &&
        [ $((x + w + fr)) -le $screenW ] && [ $((y + h + fb)) -le $screenH ]
}
for place in "3000, \"y\": 2500" "$((screenW - 300)), \"y\": $((screenH - 400))"; do
    printf '{"x": %s, "width": 600, "height": 900, "maximized": false, "frame": [%d, %d, %d, %d]}\n' \
        "$place" "$fl" "$ft" "$fr" "$fb" >"$work/data/window.json"
    start
    eventually whole
    read -r x y w h <<<"$(inside)"
    [ "$w $h" = "600 900" ] || fail "a size that fits changed to ${w}x${h}"
    whole || fail "stored at x $place: not whole on the ${screenW}x${screenH} screen: inside $x,$y ${w}x${h}, frame $fl $fr $ft $fb"
    stop
done
! grep -qE "AddressSanitizer|runtime error" "$work/stderr" || fail "sanitizer report"
echo "ok: left at $left, restored, maximised and back, clamped to $x,$y"
