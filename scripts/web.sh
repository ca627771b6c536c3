#!/usr/bin/env bash
# Builds the web edition into build/web/ (the page in build/web/site/) and serves it with the game
# server at http://127.0.0.1:8080/. Options:
#   --build-only     build, do not serve
#   anything else    passed to zentrix-server (e.g. --host 0.0.0.0 to reach it from a phone)
# The libraries are built once by scripts/web_deps.sh and cached outside the clone.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build_only=0
server_args=()
for a in "$@"; do
  if [ "$a" = "--build-only" ]; then build_only=1; else server_args+=("$a"); fi
done
jobs=${ZC_WEB_JOBS:-$(nproc 2>/dev/null || echo 2)}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
CACHE=${ZC_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zentrix-crumbix-web}

ZC_WEB_JOBS=$jobs ./scripts/web_deps.sh
deps=$(paste -sd ';' "$CACHE/prefixes.txt")

if [ ! -f build/web/CMakeCache.txt ]; then
  # The toolchain's default emulator passes node a flag newer node refuses.
  emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release -DZC_TESTS=OFF -DZC_BENCH=OFF \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" -DZC_WEB_DEPS="$deps"
else
  cmake build/web -DZC_WEB_DEPS="$deps" >/dev/null
fi
cmake --build build/web -j "$jobs"
echo "web.sh: the web edition is in $root/build/web/site"
for f in zentrix-crumbix.wasm zentrix-crumbix.data zentrix-crumbix.js; do
  printf 'web.sh: %-22s %8d bytes, %8d gzip\n' "$f" "$(stat -c %s build/web/site/$f)" "$(stat -c %s build/web/site/$f.gz)"
done
[ "$build_only" = 1 ] && exit 0

# The game server, native, from the dev build.
if [ ! -x build/dev/server/zentrix-server ]; then
  cmake --preset dev >/dev/null
  cmake --build build/dev -j "$jobs" --target zentrix-server
fi
mkdir -p server-data
echo "web.sh: open http://127.0.0.1:8080/ (Ctrl+C stops the server)"
exec build/dev/server/zentrix-server --port 8080 --web "$root/build/web/site" --db "$root/server-data/zentrix-server.db" \
  --config "$root/server/zentrix-server.json" --public "$root/server/public" --access-log "$root/server-data/access.log" \
  "${server_args[@]}"
