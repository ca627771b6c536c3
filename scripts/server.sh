#!/usr/bin/env bash
# Starts zentrix-server with its defaults: 127.0.0.1:8088, the SQLite file server-data/zentrix-server.db,
# the switches of server/zentrix-server.json and the platform configuration of server/public/.
# Extra arguments go to the server (e.g. --port 9000, --db postgresql://...). Builds it first if needed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin=""
for dir in build/dev build/release build/test build; do
  if [ -x "$root/$dir/server/zentrix-server" ]; then bin="$root/$dir/server/zentrix-server"; break; fi
done
if [ -z "$bin" ]; then
  echo "server.sh: building zentrix-server (build/dev)"
  (cd "$root" && cmake --preset dev >/dev/null && cmake --build build/dev -j 4 --target zentrix-server)
  bin="$root/build/dev/server/zentrix-server"
fi
mkdir -p "$root/server-data"
exec "$bin" --db "$root/server-data/zentrix-server.db" --config "$root/server/zentrix-server.json" \
  --public "$root/server/public" --access-log "$root/server-data/access.log" "$@"
