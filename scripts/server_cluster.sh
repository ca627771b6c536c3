#!/usr/bin/env bash
# A cluster on loopback for load tests: a throw-away PostgreSQL, N zentrix-server replicas on it
# and Debian's nginx in front with packaging/nginx/zentrix-server.conf.
#
#   scripts/server_cluster.sh N [BUILD_DIR]          runs until Ctrl-C, then stops everything
#   scripts/server_cluster.sh start N STATE [BUILD]  starts and returns; STATE/url is nginx's address
#   scripts/server_cluster.sh stop STATE             stops what start started
#
# Optional: ZC_CLUSTER_REPLICA_CPUS (one taskset list, or one per replica separated by spaces),
# ZC_CLUSTER_NGINX_CPUS and ZC_CLUSTER_PG_CPUS pin each part; ZC_CLUSTER_ARGS are extra replica options; ZC_PG_OPTIONS go to PostgreSQL.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

pin() {  # pin CPUS command...: becomes the command, on those CPUs when CPUS is set (call it in a
         # subshell or with &, so that $! is the command's own process)
  local cpus=$1; shift
  if [ -n "$cpus" ]; then exec taskset -c "$cpus" "$@"; else exec "$@"; fi
}

stop_cluster() {
  local state=$1
  [ -d "$state" ] || return 0
  if [ -f "$state/nginx.pid" ]; then kill "$(cat "$state/nginx.pid")" 2>/dev/null || true; fi
  for f in "$state"/replica-*.pid; do
    [ -f "$f" ] || continue
    local p; p=$(cat "$f")
    kill -TERM "$p" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
    rm -f "$f"
  done
  bash "$root/scripts/pg_test_server.sh" stop "$state/pg" >/dev/null 2>&1 || true
  rm -f "$state/nginx.pid" "$state/url"
}

start_cluster() {
  local n=$1 state=$2 build=${3:-$root/build/dev}
  local server="$build/server/zentrix-server"
  [ -x "$server" ] || { echo "server_cluster.sh: build zentrix-server first ($server)" >&2; return 1; }
  command -v nginx >/dev/null || [ -x /usr/sbin/nginx ] || { echo "server_cluster.sh: install nginx (scripts/setup.sh)" >&2; return 1; }
  case "$n" in ''|*[!0-9]*) echo "server_cluster.sh: N must be a number" >&2; return 2 ;; esac
  mkdir -p "$state"
  bash "$root/scripts/pg_test_server.sh" start "$state/pg" >/dev/null
  [ -f "$state/pg/url" ] || { echo "server_cluster.sh: no PostgreSQL: $(cat "$state/pg/skip")" >&2; return 1; }
  if [ -n "${ZC_CLUSTER_PG_CPUS:-}" ]; then
    local pgpid; pgpid=$(head -n 1 "$(cat "$state/pg/pgdir")/data/postmaster.pid")
    taskset -a -cp "$ZC_CLUSTER_PG_CPUS" "$pgpid" >/dev/null
  fi
  local db; db=$(cat "$state/pg/url")
  local upstreams=""
  for i in $(seq "$n"); do
    # The first replica makes the schema; the others start after it.
    # One CPU list for all replicas, or one list per replica separated by spaces.
    local cpus=""
    if [ -n "${ZC_CLUSTER_REPLICA_CPUS:-}" ]; then
      local lists=($ZC_CLUSTER_REPLICA_CPUS)
      cpus=${lists[$(( (i - 1) % ${#lists[@]} ))]}
    fi
    ZC_SERVER_DB="$db" pin "$cpus" "$server" --port 0 --trusted-proxy 127.0.0.1 --rate 0 \
      --access-log "" ${ZC_CLUSTER_ARGS:-} >"$state/replica-$i.log" 2>&1 &
    echo $! >"$state/replica-$i.pid"
    local port=""
    for _ in $(seq 100); do
      port=$(grep -o 'listening on http://127.0.0.1:[0-9]*' "$state/replica-$i.log" | grep -o '[0-9]*$' || true)
      [ -n "$port" ] && break
      sleep 0.1
    done
    [ -n "$port" ] || { cat "$state/replica-$i.log" >&2; return 1; }
    upstreams+="    server 127.0.0.1:$port max_fails=3 fail_timeout=5s;"$'\n'
  done
  # A port nobody listens on may still be taken (the local end of some connection): nginx then fails
  # to bind it, and another is tried.
  local nport started=0
  for _ in 1 2 3 4 5 6; do
    nport=$((20000 + RANDOM % 40000))
    (exec 3<>"/dev/tcp/127.0.0.1/$nport") 2>/dev/null && continue
    mkdir -p "$state/nginx-temp"
    chmod 777 "$state/nginx-temp"
    # The shipped site file with this run's replicas and port; the per-address rate is lifted, since
    # every load client comes from 127.0.0.1.
    awk -v ups="$upstreams" -v port="$nport" '
      /^upstream zentrix_servers/ { print; inup = 1; next }
      inup && /^[[:space:]]*#?[[:space:]]*server / { next }
      inup && /least_conn/ { print; printf "%s", ups; next }
      inup && /^}/ { inup = 0 }
      /listen \[::\]:80;/ { next }
      /listen 80;/ { print "    listen 127.0.0.1:" port ";"; next }
      /limit_req zone=/ { next }
      /limit_conn zentrix_conn/ { next }
      { print }' "$root/packaging/nginx/zentrix-server.conf" >"$state/zentrix-server.conf"
    cat >"$state/nginx.conf" <<CONF
worker_processes ${ZC_CLUSTER_NGINX_WORKERS:-2};
pid $state/nginx.pid;
error_log $state/nginx-error.log warn;
events { worker_connections 4096; }
http {
    access_log off;
    client_body_temp_path $state/nginx-temp/body;
    proxy_temp_path $state/nginx-temp/proxy;
    fastcgi_temp_path $state/nginx-temp/fastcgi;
    uwsgi_temp_path $state/nginx-temp/uwsgi;
    scgi_temp_path $state/nginx-temp/scgi;
    include $state/zentrix-server.conf;
}
CONF
    : >"$state/nginx-error.log"
    if (pin "${ZC_CLUSTER_NGINX_CPUS:-}" nginx -c "$state/nginx.conf" -p "$state") 2>>"$state/nginx-error.log"; then
      started=1
      break
    fi
    grep -q "Address already in use" "$state/nginx-error.log" || break
  done
  [ "$started" = 1 ] || { cat "$state/nginx-error.log" >&2; return 1; }
  for _ in $(seq 50); do (exec 3<>"/dev/tcp/127.0.0.1/$nport") 2>/dev/null && break; sleep 0.1; done
  echo "http://127.0.0.1:$nport" >"$state/url"
  echo "server_cluster: nginx on http://127.0.0.1:$nport in front of $n replicas on one PostgreSQL"
}

case "${1:-}" in
  start) start_cluster "${2:?N}" "${3:?STATE}" "${4:-}" ;;
  stop) stop_cluster "${2:?STATE}" ;;
  ''|-h|--help) sed -n '2,12p' "$0"; exit 2 ;;
  *)
    state=$(mktemp -d /tmp/zc-cluster.XXXXXX)
    trap 'stop_cluster "$state"; rm -rf "$state"' EXIT
    trap 'exit 0' INT TERM
    start_cluster "$1" "$state" "${2:-}"
    echo "server_cluster: Ctrl-C stops it"
    while true; do sleep 1; done
    ;;
esac
