#!/usr/bin/env bash
# Sets up, builds the game and runs it; extra arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZC_TESTS=OFF -DZC_BENCH=OFF
cmake --build build/release -j "$jobs" --target zentrix-crumbix
exec ./build/release/app/zentrix-crumbix "$@"
