#!/usr/bin/env bash
# Builds the Debian package: an optimised build without tests, installed under /usr, then cpack.
# The .deb lands in build/package/; extra arguments go to the CMake configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DZC_TESTS=OFF -DZC_BENCH=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr -DZC_GAME_BINDIR=games -DZC_SYSTEM_FONTS=ON "$@"
cmake --build build/package -j "$jobs"
rm -f build/package/zentrix-crumbix_*.deb
(cd build/package && cpack -G DEB)
deb=$(ls build/package/zentrix-crumbix_*.deb)
# Debian's own checks of the package: any error or warning fails the build.
lintian --fail-on error,warning "$deb"
echo "$deb"
