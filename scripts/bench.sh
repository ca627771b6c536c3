#!/usr/bin/env bash
# Builds the optimised benchmarks and runs them; extra arguments go to every benchmark binary.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZC_TESTS=OFF -DZC_BENCH=ON
cmake --build build/bench -j "$jobs"
for b in build/bench/bench/bench_*; do
  [ -x "$b" ] && "$b" "$@"
done
