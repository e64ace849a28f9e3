#!/usr/bin/env bash
# Builds the Debian package: a Release build in build/package (prefix /usr, man pages compressed,
# no tests or benchmarks), then cpack. Prints the path of the .deb on its last line.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
build="${VELKAR_PACKAGE_BUILD:-build/package}"
jobs="${VELKAR_JOBS:-$(nproc)}"
export CCACHE_BASEDIR="$root"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DVELKAR_TESTS=OFF -DVELKAR_BENCH=OFF -DVELKAR_DEBIAN_PACKAGE=ON >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null
rm -f "$build"/velkar_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$root/$build"/velkar_*.deb
