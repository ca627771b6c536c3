#!/usr/bin/env bash
# Idle CPU and peak memory of the game in a window on a virtual X display (Xvfb): starts the game,
# lets it settle for WARMUP seconds, then reads its CPU time from /proc/PID/stat over SPAN seconds.
# Usage: scripts/idle_cpu.sh [GAME] [-- game arguments]   (needs xvfb; WARMUP=5 SPAN=20 by default;
# GAME defaults to the one scripts/run.sh and the release preset build)
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/release/app/zentrix-crumbix}
shift || true
[ "${1:-}" = "--" ] && shift
warmup=${WARMUP:-5}
span=${SPAN:-20}
display=:$(( 90 + RANDOM % 800 ))
data=$(mktemp -d)
Xvfb "$display" -screen 0 1920x1800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$game_pid" 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true; rm -rf "$data"' EXIT
sleep 1
DISPLAY=$display "$game" --data-dir "$data" --window "${WINDOW:-900x1600}" "$@" 2>/dev/null &
game_pid=$!
sleep "$warmup"
ticks() { awk '{print $14 + $15}' "/proc/$game_pid/stat"; }
# Every time a thread of the game sleeps counts as one wake-up (voluntary context switches, all threads).
sleeps() { cat /proc/"$game_pid"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ {n += $2} END {print n}'; }
hz=$(getconf CLK_TCK)
t0=$(ticks)
w0=$(sleeps)
sleep "$span"
t1=$(ticks)
w1=$(sleeps)
peak=$(awk '/VmHWM/ {print $2}' "/proc/$game_pid/status")
awk -v a="$t0" -v b="$t1" -v hz="$hz" -v s="$span" -v p="$peak" -v w0="$w0" -v w1="$w1" \
  'BEGIN { printf "idle CPU %.2f %% of a core, %.1f wake-ups a second over %d s, peak RSS %.1f MB\n", (b - a) / hz / s * 100, (w1 - w0) / s, s, p / 1024 }'
