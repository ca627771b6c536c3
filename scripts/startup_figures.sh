#!/usr/bin/env bash
# Start-up and peak memory of the game beside its floor, the minimal SDL2 program
# (bench/floor/sdl_minimal), measured in one run on one pinned core: wall and CPU time per start
# (hyperfine, mean of RUNS, warm caches) and peak resident memory (GNU time, the largest of RUNS),
# headless with `--frames 1` and, when DISPLAY is set, in a 900x1600 window (the game draws in
# memory there, the floor into the window surface). Extra build trees are measured beside the
# first, so a before/after comparison shares the run.
# Usage: scripts/startup_figures.sh [BUILD [OTHER_BUILD...]]   (BUILD: a tree with ZC_BENCH=ON,
# default build/bench, the one scripts/bench.sh builds). CORE (default 8) and RUNS (default 30).
set -euo pipefail
cd "$(dirname "$0")/.."
builds=("$@")
[ ${#builds[@]} -gt 0 ] || builds=(build/bench)
core=${CORE:-8}
runs=${RUNS:-30}
floor=${builds[0]}/bench/sdl_minimal
for b in "${builds[@]}"; do
  [ -x "$b/app/zentrix-crumbix" ] || { echo "missing $b/app/zentrix-crumbix" >&2; exit 1; }
done
[ -x "$floor" ] || { echo "missing $floor (build with ZC_BENCH=ON)" >&2; exit 1; }
command -v hyperfine >/dev/null || { echo "hyperfine is needed (apt-get install hyperfine)" >&2; exit 1; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

modes=("headless:--headless --frames 1")
[ -n "${DISPLAY:-}" ] && modes+=("window:--window 900x1600 --frames 1")

# One row: mode, label, then the command; prints wall, CPU and peak beside the floor's.
measure() {
  local json peak=0 kb
  json=$(mktemp)
  taskset -c "$core" hyperfine -N -w 3 -r "$runs" --export-json "$json" "$*" >/dev/null 2>&1
  for _ in $(seq "$runs"); do
    taskset -c "$core" /usr/bin/time -f '%M' -o "$json.kb" "$@" >/dev/null 2>&1 || true
    kb=$(tail -1 "$json.kb")
    [ "$kb" -gt "$peak" ] && peak=$kb
  done
  rm -f "$json.kb"
  python3 - "$json" "$peak" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"][0]
print(f"{r['mean'] * 1e3:.1f} {(r['user'] + r['system']) * 1e3:.1f} {int(sys.argv[2]) / 1024:.1f}")
PY
  rm -f "$json"
}

printf '%-9s %-34s %9s %8s %8s %7s %7s %7s\n' mode program "wall ms" "CPU ms" "peak MB" "x wall" "x CPU" "x peak"
for m in "${modes[@]}"; do
  mode=${m%%:*}
  args=${m#*:}
  floorArgs=$args
  [ "$mode" = window ] && floorArgs="$args --software"
  # shellcheck disable=SC2086
  read -r fw fc fp <<<"$(measure "$floor" $floorArgs)"
  printf '%-9s %-34s %9s %8s %8s\n' "$mode" "floor (sdl_minimal)" "$fw" "$fc" "$fp"
  for b in "${builds[@]}"; do
    game=$b/app/zentrix-crumbix
    # shellcheck disable=SC2086
    "$game" $args --data-dir "$data" >/dev/null 2>&1 || true  # warms the raster cache
    # shellcheck disable=SC2086
    read -r gw gc gp <<<"$(measure "$game" $args --data-dir "$data")"
    printf '%-9s %-34s %9s %8s %8s %7s %7s %7s\n' "$mode" "$game" "$gw" "$gc" "$gp" \
      "$(python3 -c "print(f'{$gw/$fw:.2f}')")" "$(python3 -c "print(f'{$gc/$fc:.2f}')")" \
      "$(python3 -c "print(f'{$gp/$fp:.2f}')")"
  done
done
