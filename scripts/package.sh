#!/usr/bin/env bash
# Builds the Debian package as a packager would: tests and benchmarks off, so nothing but Qt and
# a compiler is needed (GoogleTest and Google Benchmark are refused outright to prove it), then
# cpack -G DEB. Prints the package's path on stdout, the build's output on stderr.
# Usage: scripts/package.sh [BUILD_DIR] [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-package}
jobs=${2:-$(nproc)}

cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVEX_TESTS=OFF -DKORVEX_BENCH=OFF \
  --no-warn-unused-cli -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >&2
cmake --build "$dir" -j "$jobs" >&2
(cd "$dir" && cpack -G DEB >&2)
ls "$PWD/$dir"/korvex715car_*.deb
