#!/usr/bin/env bash
# A windowed game quits in order, writing the settings it has not flushed yet, however it is ended:
#   destroy   its X window destroyed from outside (xdotool windowclose)
#   term|int  SIGTERM or SIGINT
#   server    the X server goes away
# Runs on a private Xvfb display; skips (status 77) when Xvfb or xdotool is missing.
# usage: window_gone.sh EXE MODE WORKDIR
set -uo pipefail
exe=$1 mode=$2 work=$3

skip() { echo "skipped: $*"; exit 77; }
fail() {
    echo "FAIL ($mode): $*"
    for f in stdout stderr; do [ -f "$work/$f" ] && { echo "--- $f"; cat "$work/$f"; }; done
    exit 1
}
command -v Xvfb >/dev/null || skip "Xvfb is not installed (scripts/setup.sh installs it)"
command -v xdotool >/dev/null || skip "xdotool is not installed (scripts/setup.sh installs it)"
case $mode in destroy|term|int) want=0 ;; server) want=1 ;; *) echo "unknown mode $mode"; exit 2 ;; esac

rm -rf "$work"
mkdir -p "$work/data"
xvfb="" game=""
cleanup() {
    [ -n "$game" ] && kill -9 "$game" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
}
trap cleanup EXIT

# Xvfb picks a free display number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 800x1000x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"

# A shuffle stores the new wheel order without flushing it: only an orderly quit writes it out.
cat >"$work/play.txt" <<'EOF'
expect scene game
frames 5
dump
tap ShuffleButton
frames 5
dump
wait 3600
EOF
printf 'expect scene game\nframes 5\ndump\n' >"$work/check.txt"

# The system's GL and D-Bus libraries leak at exit; the sanitizer still checks every memory access.
# SIGINT may arrive ignored from the caller; the game must see it as a terminal's Ctrl-C would.
ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0" env --default-signal=INT \
    "$exe" --data-dir "$work/data" --level 3 0 0 --window 360x640 --script "$work/play.txt" \
    >"$work/stdout" 2>"$work/stderr" &
game=$!
for _ in $(seq 1200); do
    [ "$(grep -c '"wheel"' "$work/stdout")" -ge 2 ] && break
    kill -0 "$game" 2>/dev/null || fail "the game ended before the shuffle"
    sleep 0.1
done
[ "$(grep -c '"wheel"' "$work/stdout")" -ge 2 ] || fail "no shuffle within two minutes"

case $mode in
    destroy)
        win=$(xdotool search --name "Zentrix Crumbix" | head -1)
        [ -n "$win" ] || fail "no game window found"
        xdotool windowclose "$win" ;;
    term) kill -TERM "$game" ;;
    int) kill -INT "$game" ;;
    server) kill "$xvfb"; wait "$xvfb" 2>/dev/null; xvfb="" ;;
esac
for _ in $(seq 600); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game" 2>/dev/null && fail "still running a minute later"
wait "$game"
rc=$?
game=""
[ "$rc" -eq "$want" ] || fail "exit status $rc, expected $want"
grep -q "stopped (status $want)" "$work/stderr" || fail "no orderly shutdown in the log"
! grep -qE "AddressSanitizer|runtime error" "$work/stderr" || fail "sanitizer report"

wheel() { grep -o '"wheel":"[^"]*"' | sed -n "$1p"; }
before=$(wheel 1 <"$work/stdout")
shuffled=$(wheel 2 <"$work/stdout")
[ "$before" != "$shuffled" ] || fail "the shuffle did not change the wheel ($before)"
after=$("$exe" --headless --data-dir "$work/data" --level 3 0 0 --script "$work/check.txt" 2>"$work/check.err" | wheel 1)
[ "$after" = "$shuffled" ] || fail "the next run shows $after, the quit run ended on $shuffled"
echo "ok ($mode): exit $rc, shuffled wheel $shuffled kept"
