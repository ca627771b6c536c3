#!/usr/bin/env bash
# Load figures of zentrix-server on loopback: requests per second and latency of "userinfo" and "use"
# from 64 concurrent clients for a bounded time, against SQLite and against a throw-away PostgreSQL.
#   scripts/server_load.sh [BUILD_DIR] [SECONDS]      (defaults: build/dev, 5)
# ZC_LOAD_INVITES sets the friends prepared per client for "use" (default 400); when they run out
# first, the figures cover the time they lasted.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/dev}"
seconds="${2:-5}"
server="$build/server/zentrix-server"
load="$build/server/zentrix-server-load"
[ -x "$server" ] && [ -x "$load" ] || { echo "server_load.sh: build zentrix-server and zentrix-server-load first" >&2; exit 1; }
work=$(mktemp -d /tmp/zc-load.XXXXXX)
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
  bash "$root/scripts/pg_test_server.sh" stop "$work/pg" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

run() {  # run NAME DATABASE
  "$server" --port 0 --db "$2" --rate 0 --access-log "" --threads 96 --connections 16 >"$work/server.log" 2>&1 &
  pid=$!
  local port=""
  for _ in $(seq 100); do
    port=$(grep -o 'listening on http://127.0.0.1:[0-9]*' "$work/server.log" | grep -o '[0-9]*$' || true)
    [ -n "$port" ] && break
    sleep 0.1
  done
  [ -n "$port" ] || { cat "$work/server.log" >&2; exit 1; }
  echo "== $1"
  "$load" --port "$port" --clients 64 --seconds "$seconds" --invites "${ZC_LOAD_INVITES:-400}"
  kill "$pid"; wait "$pid" 2>/dev/null || true; pid=""
}

run sqlite "$work/load.db"
bash "$root/scripts/pg_test_server.sh" start "$work/pg" >/dev/null
if [ -f "$work/pg/url" ]; then
  run postgresql "$(cat "$work/pg/url")"
else
  echo "== postgresql: skipped ($(cat "$work/pg/skip"))"
fi
