#!/usr/bin/env bash
# The Debian package. Prints the package's path on stdout, the build's output on stderr.
#   scripts/package.sh [BUILD_DIR [JOBS]]  the packager's build, tests and benchmarks off, so
#                                          nothing but Qt and a compiler is needed (GoogleTest
#                                          and Google Benchmark are refused outright to prove
#                                          it); then cpack -G DEB
#   scripts/package.sh --from BUILD_DIR    the package of a build made already (./test's
#                                          ordinary one), once the packager's build has been
#                                          seen to configure without GoogleTest and Benchmark
set -euo pipefail
cd "$(dirname "$0")/.."

packager_configure() { # dir
  cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVEX_TESTS=OFF -DKORVEX_BENCH=OFF \
    --no-warn-unused-cli -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >&2
}

if [ "${1:-}" = --from ]; then
  dir=$2
  packager_configure "$dir-packager"
else
  dir=${1:-build-package}
  packager_configure "$dir"
  cmake --build "$dir" -j "${2:-$(nproc)}" >&2
fi
rm -f "$dir"/korvex715car_*.deb
(cd "$dir" && cpack -G DEB >&2)
ls "$PWD/$dir"/korvex715car_*.deb
