#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and packages with, only those that are
# missing: the scripted journeys call curl and python3, cpack needs file, package.sh runs lintian.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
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
)

missing=()
for p in "${PACKAGES[@]}"; do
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
