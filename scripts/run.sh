#!/usr/bin/env bash
# Installs what is missing, builds Velkar (Release) and starts the desktop program; files named
# as arguments open in picture windows. The command-line tool is built beside it
# (build/release/src/cli/velkar-cli).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The program starts in the caller's folder, so that file names relative to it open and the browser
# shows it first.
caller="$PWD"
cd "$root"
bash scripts/install-deps.sh
# Compiler cache entries keyed on paths relative to the checkout, so every clone shares them.
export CCACHE_BASEDIR="$root"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELKAR_TESTS=OFF >/dev/null
cmake --build build/release
cd "$caller"
exec "$root/build/release/src/app/velkar" "$@"
