#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and packages with, only those that are
# missing: the scripted journeys call curl and python3, cpack needs file, package.sh runs lintian.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git lld
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libsqlite3-dev libcurl4-openssl-dev libssl-dev nlohmann-json3-dev libsimdjson-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  libpq-dev postgresql nginx wrk
  libx11-dev
  fonts-quicksand fonts-open-sans fonts-dejavu-core scowl wordnet-base
  librsvg2-bin desktop-file-utils appstream
  xvfb xdotool openbox wmctrl x11-utils
  ca-certificates curl python3
  file lintian
  emscripten nodejs npm chromium dpkg-dev tcl
)

# The web edition builds its libraries from the registry's source packages: a deb-src entry for
# each Debian registry of the deb entries.
if [ ! -e /etc/apt/sources.list.d/zentrix-crumbix-src.sources ] && ! grep -rqs "^Types:.*deb-src\|^deb-src " /etc/apt/sources.list /etc/apt/sources.list.d/; then
  src=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" } /Types:[^\n]*deb/ && /debian/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >>"$src"
  done
  if [ -f /etc/apt/sources.list ]; then sed -n 's/^deb \(.*debian.*\)/deb-src \1/p' /etc/apt/sources.list >"$src.list"; fi
  if [ -s "$src" ] || [ -s "$src.list" ]; then
    echo "setup: adding deb-src entries for the web edition's library sources"
    if [ "$(id -u)" -eq 0 ]; then AS_ROOT=(); else AS_ROOT=(sudo); fi
    [ -s "$src" ] && "${AS_ROOT[@]}" cp "$src" /etc/apt/sources.list.d/zentrix-crumbix-src.sources
    [ -s "$src.list" ] && "${AS_ROOT[@]}" cp "$src.list" /etc/apt/sources.list.d/zentrix-crumbix-src.list
    "${AS_ROOT[@]}" chmod 644 /etc/apt/sources.list.d/zentrix-crumbix-src.* 2>/dev/null || true
    "${AS_ROOT[@]}" apt-get update -qq || true
  fi
  rm -f "$src" "$src.list"
fi

# Tools a machine may already have from elsewhere (a vendor's Node.js that carries its own npm, a
# Python of its own): their command is enough, and Debian's package would fight the other install.
declare -A COMMAND_OF=([nodejs]=node [npm]=npm [python3]=python3)

missing=()
for p in "${PACKAGES[@]}"; do
  if [ -n "${COMMAND_OF[$p]:-}" ] && command -v "${COMMAND_OF[$p]}" >/dev/null 2>&1; then
    continue
  fi
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "setup: need root or sudo to install: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq || "${SUDO[@]}" apt-get update
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
