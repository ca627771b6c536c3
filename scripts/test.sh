#!/usr/bin/env bash
# Sets up, then builds and runs every test twice: the sanitized Debug build (unit, scene, golden-image,
# scripted play, layering check) and the Release build with tests on, the one a packager tries first.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)

cmake --preset ci
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs"

cmake --preset ci-release
cmake --build --preset ci-release -j "$jobs"
ctest --preset ci-release -j "$jobs"

# The web edition, built with emscripten (its libraries cached outside the clone) and played in
# Debian's chromium, headless, against the game server of the Release build.
./scripts/web.sh --build-only
(cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund)
ZC_WEB_SITE="$PWD/build/web/site" ZC_SERVER="$PWD/build/ci-release/server/zentrix-server" \
  node --test tests/web/journeys.test.js
