#!/usr/bin/env bash
# The window and start-up figures beside their floor, in one run: idle CPU and peak RSS on a virtual X
# display (scripts/idle_cpu.sh) for the title screen and a level, and start-up to exit with
# `--headless --frames 1` (median of RUNS, warm raster cache), each next to the minimal SDL2 program
# bench/floor/sdl_minimal that only clears and presents.
# Usage: scripts/window_figures.sh [BUILD]   (BUILD: a tree with ZC_BENCH=ON, default build/bench,
# the one scripts/bench.sh builds)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}
game=$build/app/zentrix-crumbix
floor=$build/bench/sdl_minimal
runs=${RUNS:-15}
for f in "$game" "$floor"; do [ -x "$f" ] || { echo "missing $f (build with ZC_BENCH=ON)" >&2; exit 1; }; done

row() { printf '%-44s %s\n' "$1" "$(scripts/idle_cpu.sh "${@:2}")"; }
row "game, title (auto: in memory on Xvfb)" "$game"
row "game, level 1 (auto)" "$game" -- --level 0 0 0
row "game, title, --renderer gpu" "$game" -- --renderer gpu
row "floor: SDL2 clear+present, GPU renderer" "$floor"
row "floor: SDL2 clear+present, window surface" "$floor" -- --software
row "idle floor: SDL2 draws once, then waits" "$floor" -- --software --wait

median_ms() {
  local data times=()
  data=$(mktemp -d)
  "$@" --data-dir "$data" >/dev/null 2>&1 || true  # warms the raster cache and the page cache
  for _ in $(seq "$runs"); do
    local t0 t1
    t0=$(date +%s%N)
    "$@" --data-dir "$data" >/dev/null 2>&1 || true
    t1=$(date +%s%N)
    times+=($(( (t1 - t0) / 1000 )))
  done
  rm -rf "$data"
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.1f ms", a[int((NR+1)/2)]/1000}'
}
printf '%-44s %s\n' "start-up to exit, game --headless --frames 1" "$(median_ms "$game" --headless --frames 1)"
printf '%-44s %s\n' "start-up to exit, floor, same mode" "$(median_ms "$floor" --headless --frames 1)"
