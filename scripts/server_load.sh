#!/usr/bin/env bash
# Load figures of zentrix-server on loopback with wrk, side by side with zentrix-server-floor (the
# same cpp-httplib and thread count answering a constant JSON): proinfo, userinfo, friend and use
# on SQLite and on PostgreSQL (fsync on), the SQLite WAL size after the run, and userinfo and
# proinfo through nginx in front of 1, 2 and 4 replicas on one PostgreSQL.
#   scripts/server_load.sh [BUILD_DIR] [SECONDS]      (defaults: build/dev, 5)
# Cores (taskset lists): ZC_LOAD_SERVER_CPUS (default 0-2), ZC_LOAD_CLIENT_CPUS (3-5),
# ZC_LOAD_PG_CPUS (6-7), ZC_LOAD_NGINX_CPUS (8-9), ZC_LOAD_REPLICA_CPUS ("10 11 12 13": one list
# per replica). ZC_LOAD_THREADS: server threads (64); ZC_LOAD_CONNECTIONS: wrk connections (64);
# ZC_LOAD_WRK_THREADS: wrk threads (3). ZC_LOAD_PARTS: which runs beside the floor, any of "sqlite
# postgresql cluster" (all three).
# Besides req/s, each row gives the CPU the server used (all its threads, user and system) per
# request, and the floor's per request divided by it: a ratio that holds when wrk, not the server,
# is what runs out of CPU (the req/s ratio then flatters the server).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/dev}"
seconds="${2:-5}"
server="$build/server/zentrix-server"
floor="$build/server/zentrix-server-floor"
for b in "$server" "$floor"; do [ -x "$b" ] || { echo "server_load.sh: build $(basename "$b") first" >&2; exit 1; }; done
command -v wrk >/dev/null || { echo "server_load.sh: install wrk (scripts/setup.sh)" >&2; exit 1; }
scpu=${ZC_LOAD_SERVER_CPUS:-0-2}
ccpu=${ZC_LOAD_CLIENT_CPUS:-3-5}
pcpu=${ZC_LOAD_PG_CPUS:-6-7}
threads=${ZC_LOAD_THREADS:-64}
conns=${ZC_LOAD_CONNECTIONS:-64}
wthreads=${ZC_LOAD_WRK_THREADS:-3}
parts=" ${ZC_LOAD_PARTS:-sqlite postgresql cluster} "
work=$(mktemp -d /tmp/zc-load.XXXXXX)
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  bash "$root/scripts/pg_test_server.sh" stop "$work/pg" >/dev/null 2>&1 || true
  bash "$root/scripts/server_cluster.sh" stop "$work/cluster" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
# Every load client comes from 127.0.0.1, so the per-address connection cap is lifted too.
limits=(--rate 0 --guesses-per-hour 0 --invites-per-day 0 --accounts-per-hour 0 --max-per-address 4096)

cat >"$work/proinfo.lua" <<'LUA'
wrk.method = "POST"
wrk.path = "/v1/api/proinfo"
wrk.body = "pid=10"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
LUA
cat >"$work/userinfo.lua" <<'LUA'
-- Half the calls are new devices, half return.
local headers = {["Content-Type"] = "application/x-www-form-urlencoded"}
request = function()
  local did
  if math.random() < 0.5 then did = "new-" .. math.random(1, 2000000000) else did = "old-" .. math.random(1, 5000) end
  return wrk.format("POST", "/v2/api/userinfo", headers, "pid=10&did=" .. did)
end
LUA

# Players for friend and use: 64 inviters with 10 invitees each, written into a Lua table.
prepare() {  # prepare PORT
  python3 - "$1" "$work/players.lua" <<'PY'
import http.client, json, sys
port, out = int(sys.argv[1]), sys.argv[2]
c = http.client.HTTPConnection("127.0.0.1", port)
def post(path, body):
    c.request("POST", path, body, {"Content-Type": "application/x-www-form-urlencoded"})
    r = json.loads(c.getresponse().read())
    if r.get("code") != 0: raise SystemExit("prepare: %s answered %s" % (path, r))
    return r
def register(did):
    i = post("/v2/api/userinfo", "pid=10&did=" + did)["info"]
    return i["userId"], i["token"], i["code"]
rows = []
for n in range(64):
    uid, token, code = register("inviter-%d" % n)
    for k in range(10):
        fu, ft, _ = register("friend-%d-%d" % (n, k))
        post("/v2/api/checkcode", "uid=%d&pid=10&code=%s&token=%s" % (fu, code, ft))
    friends = post("/v2/api/friend", "uid=%d&pid=10&token=%s" % (uid, token))["friends"]
    rows.append('{%d,"%s",{%s}}' % (uid, token, ",".join(str(f["cid"]) for f in friends)))
open(out, "w").write("players = {" + ",".join(rows) + "}\n")
PY
  cat "$work/players.lua" - >"$work/friend.lua" <<'LUA'
local headers = {["Content-Type"] = "application/x-www-form-urlencoded"}
request = function()
  local p = players[math.random(1, #players)]
  return wrk.format("POST", "/v2/api/friend", headers, "uid=" .. p[1] .. "&pid=10&token=" .. p[2])
end
LUA
  cat "$work/players.lua" - >"$work/use.lua" <<'LUA'
-- Each call a fresh request id; the first use of an invite pays, later ones answer "already collected".
local headers = {["Content-Type"] = "application/x-www-form-urlencoded"}
request = function()
  local p = players[math.random(1, #players)]
  local cid = p[3][math.random(1, #p[3])]
  local rid = string.format("%04x%04x%04x%04x%04x%04x%04x%04x", math.random(0, 65535), math.random(0, 65535),
    math.random(0, 65535), math.random(0, 65535), math.random(0, 65535), math.random(0, 65535),
    math.random(0, 65535), math.random(0, 65535))
  return wrk.format("POST", "/v2/api/use", headers, "uid=" .. p[1] .. "&pid=10&cid=" .. cid .. "&token=" .. p[2] .. "&rid=" .. rid)
end
LUA
}

# CPU ticks (user + system, all threads) of the processes given.
ticks() {
  local sum=0 p
  for p in "$@"; do
    [ -r "/proc/$p/stat" ] || continue
    sum=$((sum + $(awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$p/stat")))
  done
  echo "$sum"
}
hz=$(getconf CLK_TCK)
floor_rps=""
floor_cpu=""
measured=()  # pids whose CPU a row counts; the server's by default
measure() {  # measure LABEL URL SCRIPT: prints one row
  local out before after
  local pids=("${measured[@]:-$pid}")
  before=$(ticks "${pids[@]}")
  out=$(taskset -c "$ccpu" wrk -t"$wthreads" -c"$conns" -d"${seconds}s" --latency -s "$3" "$2" 2>&1)
  after=$(ticks "${pids[@]}")
  local rps p99 bad
  rps=$(awk '/^Requests\/sec:/ {print $2}' <<<"$out")
  p99=$(awk '$1 == "99%" {print $2}' <<<"$out")
  bad=$(awk '/Non-2xx/ {print $5}' <<<"$out")
  local errs; errs=$(awk '/Socket errors/ {print $0}' <<<"$out")
  local p50; p50=$(awk '$1 == "50%" {print $2}' <<<"$out")
  local requests; requests=$(awk '/requests in/ {print $1}' <<<"$out")
  local cpu; cpu=$(awk -v t=$((after - before)) -v hz="$hz" -v n="$requests" 'BEGIN { printf "%.3f", (n > 0 ? t / hz / n * 1000 : 0) }')
  last_cpu=$cpu
  local ratio="-" cratio="-"
  [ -n "$floor_rps" ] && ratio=$(awk -v a="$rps" -v b="$floor_rps" 'BEGIN { printf "%.2fx", a / b }')
  [ -n "$floor_cpu" ] && cratio=$(awk -v a="$cpu" -v b="$floor_cpu" 'BEGIN { printf "%.2fx", (a > 0 ? b / a : 0) }')
  rps_last=$rps
  printf "%-34s %10s req/s  p50 %8s  p99 %9s  vs floor %6s  CPU %s ms/req (vs floor %s)  non-2xx %s %s\n" \
    "$1" "$rps" "$p50" "$p99" "$ratio" "$cpu" "$cratio" "${bad:-0}" "$errs"
}

start_server() {  # start_server DB: sets pid and port
  ZC_SERVER_DB="$1" taskset -c "$scpu" "$server" --port 0 --access-log "" --threads "$threads" --connections 16 \
    "${limits[@]}" >"$work/server.log" 2>&1 &
  pid=$!
  port=""
  for _ in $(seq 100); do
    port=$(grep -o 'listening on http://127.0.0.1:[0-9]*' "$work/server.log" | grep -o '[0-9]*$' || true)
    [ -n "$port" ] && break
    sleep 0.1
  done
  [ -n "$port" ] || { cat "$work/server.log" >&2; exit 1; }
}
stop_server() { kill "$pid"; wait "$pid" 2>/dev/null || true; pid=""; }

echo "cores: server $scpu, wrk $ccpu ($wthreads threads, $conns connections), PostgreSQL $pcpu; $threads server threads; $(nproc) cores on the machine, shared"
# A free-looking port may be taken after all (the floor then exits at once): another is tried.
for _ in 1 2 3 4 5 6; do
  fport=$((20000 + RANDOM % 40000))
  taskset -c "$scpu" "$floor" "$fport" "$threads" >"$work/floor.log" 2>&1 &
  pid=$!
  sleep 0.5
  kill -0 "$pid" 2>/dev/null && break
done
floor_rps=""
measure "floor (constant JSON)" "http://127.0.0.1:$fport" "$work/proinfo.lua"
measure "floor again (the ratios below use this run)" "http://127.0.0.1:$fport" "$work/proinfo.lua"
floor_rps=$rps_last
floor_cpu=$last_cpu
stop_server

if [[ "$parts" == *" sqlite "* ]]; then
  start_server "$work/load.db"
  prepare "$port"
  for e in proinfo userinfo friend use; do measure "sqlite $e" "http://127.0.0.1:$port" "$work/$e.lua"; done
  wal=$(stat -c %s "$work/load.db-wal" 2>/dev/null || echo 0)
  stop_server
  echo "sqlite: database $(stat -c %s "$work/load.db") bytes, WAL $wal bytes after the run (before the server stopped)"
fi

if [[ "$parts" == *" postgresql "* ]]; then
  ZC_PG_OPTIONS="-c fsync=on -c synchronous_commit=on -c full_page_writes=on" \
    bash "$root/scripts/pg_test_server.sh" start "$work/pg" >/dev/null
  if [ -f "$work/pg/url" ]; then
    postmaster=$(head -n 1 "$(cat "$work/pg/pgdir")/data/postmaster.pid")
    taskset -a -cp "$pcpu" "$postmaster" >/dev/null
    start_server "$(cat "$work/pg/url")"
    prepare "$port"
    # The CPU column counts the server and PostgreSQL's processes together.
    measured=("$pid" "$postmaster" $(pgrep -P "$postmaster"))
    echo "postgresql rows: CPU of the server and of PostgreSQL together"
    for e in proinfo userinfo friend use; do measure "postgresql (fsync on) $e" "http://127.0.0.1:$port" "$work/$e.lua"; done
    measured=()
    stop_server
    bash "$root/scripts/pg_test_server.sh" stop "$work/pg" >/dev/null
  else
    echo "postgresql: skipped ($(cat "$work/pg/skip"))"
  fi
fi

[[ "$parts" == *" cluster "* ]] || exit 0
echo "through nginx: nginx ${ZC_LOAD_NGINX_CPUS:-8-9} (2 workers), replicas on ${ZC_LOAD_REPLICA_CPUS:-10 11 12 13} (one list each), PostgreSQL $pcpu (fsync on); CPU column: the replicas'"
for n in 1 2 4; do
  ZC_PG_OPTIONS="-c fsync=on -c synchronous_commit=on -c full_page_writes=on" ZC_CLUSTER_PG_CPUS="$pcpu" \
    ZC_CLUSTER_NGINX_CPUS="${ZC_LOAD_NGINX_CPUS:-8-9}" ZC_CLUSTER_REPLICA_CPUS="${ZC_LOAD_REPLICA_CPUS:-10 11 12 13}" \
    ZC_CLUSTER_ARGS="--threads $threads --connections 16 --guesses-per-hour 0 --invites-per-day 0 --accounts-per-hour 0" \
    bash "$root/scripts/server_cluster.sh" start "$n" "$work/cluster" "$build" >/dev/null
  url=$(cat "$work/cluster/url")
  measured=($(cat "$work/cluster"/replica-*.pid))
  measure "nginx + $n replica(s) proinfo" "$url" "$work/proinfo.lua"
  measure "nginx + $n replica(s) userinfo" "$url" "$work/userinfo.lua"
  measured=()
  bash "$root/scripts/server_cluster.sh" stop "$work/cluster" >/dev/null
done
