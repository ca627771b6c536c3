#!/usr/bin/env bash
# A throw-away PostgreSQL for the server's tests and load runs, in a temporary folder of its own, on a
# free loopback port, with a random password.
#
#   scripts/pg_test_server.sh start STATE_DIR   writes STATE_DIR/url (postgresql://... of the "postgres"
#                                               database) or, when PostgreSQL cannot be started,
#                                               STATE_DIR/skip with the reason; exits 0 either way
#   scripts/pg_test_server.sh stop STATE_DIR    stops it and removes its folder
#
# As root the cluster runs as the "postgres" user (PostgreSQL refuses to run as root). Extra server
# settings may come in ZC_PG_OPTIONS (e.g. "-c synchronous_commit=on").
set -uo pipefail

action=${1:-}
state=${2:-}
if [ -z "$action" ] || [ -z "$state" ]; then
  echo "usage: $0 start|stop STATE_DIR" >&2
  exit 2
fi
mkdir -p "$state"

skip() {
  echo "$*" >"$state/skip"
  echo "pg_test_server: PostgreSQL not started: $*"
  exit 0
}

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

stop() {
  [ -f "$state/pgdir" ] || return 0
  local pg
  pg=$(cat "$state/pgdir")
  if [ -d "$pg/data" ] && [ -n "${bin:-}" ]; then
    as_owner "$bin/pg_ctl" -D "$pg/data" -m immediate -w -t 20 stop >/dev/null 2>&1 || true
  fi
  case "$pg" in /tmp/zc-pg.*) rm -rf "$pg" ;; esac
  rm -f "$state/pgdir" "$state/url"
}

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)

if [ "$action" = stop ]; then
  stop
  exit 0
fi
[ "$action" = start ] || { echo "usage: $0 start|stop STATE_DIR" >&2; exit 2; }

rm -f "$state/skip" "$state/url"
stop
[ -n "$bin" ] && [ -x "$bin/initdb" ] || skip "no PostgreSQL server programs under /usr/lib/postgresql (Debian package 'postgresql')"
if [ "$(id -u)" -eq 0 ]; then
  id postgres >/dev/null 2>&1 || skip "running as root and there is no 'postgres' user"
  command -v runuser >/dev/null 2>&1 || skip "running as root and there is no runuser"
fi

pg=$(mktemp -d /tmp/zc-pg.XXXXXX) || skip "cannot make a temporary folder"
echo "$pg" >"$state/pgdir"
password=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
printf '%s\n' "$password" >"$pg/pw"
chmod 600 "$pg/pw"
[ "$(id -u)" -eq 0 ] && chown -R postgres: "$pg"

if ! as_owner "$bin/initdb" -D "$pg/data" -U postgres -E UTF8 --auth=scram-sha-256 --pwfile="$pg/pw" \
     --no-sync >"$pg/initdb.log" 2>&1; then
  reason="initdb failed: $(tail -n 3 "$pg/initdb.log" | tr '\n' ' ')"
  stop
  skip "$reason"
fi
rm -f "$pg/pw"

port_free() {
  ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

started=0
for _ in 1 2 3 4 5 6; do
  port=$((20000 + RANDOM % 40000))
  port_free "$port" || continue
  # Durability does not matter for a throw-away cluster; speed does.
  if as_owner "$bin/pg_ctl" -D "$pg/data" -l "$pg/server.log" -w -t 30 \
       -o "-c listen_addresses=127.0.0.1 -p $port -k $pg -c fsync=off -c full_page_writes=off -c max_connections=300 ${ZC_PG_OPTIONS:-}" \
       start >/dev/null 2>&1; then
    started=1
    break
  fi
done
if [ $started -ne 1 ]; then
  reason="pg_ctl start failed: $(tail -n 3 "$pg/server.log" 2>/dev/null | tr '\n' ' ')"
  stop
  skip "$reason"
fi

echo "postgresql://postgres:$password@127.0.0.1:$port/postgres" >"$state/url"
chmod 600 "$state/url"
echo "pg_test_server: PostgreSQL on 127.0.0.1:$port (folder $pg)"
