#!/usr/bin/env bash
# Installs what is missing, builds Norvane without tests, and makes the Debian package
# build-deb/norvane_<version>_<arch>.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DNORVANE_BUILD_TESTS=OFF -DNORVANE_BUILD_BENCH=OFF >/dev/null
cmake --build build-deb -j"$(nproc)"
cd build-deb
cpack -G DEB
