#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer + UndefinedBehaviorSanitizer and -Werror,
# runs every test, builds and checks the Debian package, then builds the fuzz targets with clang
# and runs each for a bounded number of inputs. Fails on any failing test or fuzz crash.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
jobs="$(nproc)"
fuzz_runs="${VELKAR_FUZZ_RUNS:-20000}"
fuzz_seconds="${VELKAR_FUZZ_SECONDS:-60}"
samples="$root/../shared/samples"

bash scripts/install-deps.sh
# Compiler cache entries keyed on paths relative to the checkout, so every clone shares them.
export CCACHE_BASEDIR="$root"

echo "== build and test (ASan + UBSan)"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELKAR_SANITIZE=ON -DVELKAR_WERROR=ON >/dev/null
cmake --build build/test -j "$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build/test --output-on-failure -j "$jobs"

echo "== the Debian package (a Release build in build/package), installed into a scratch root and checked"
bash tests/install/check_package.sh "$samples"

echo "== fuzz smoke runs (up to $fuzz_runs inputs or $fuzz_seconds s each, $jobs at a time)"
CC=clang-14 CXX=clang++-14 cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELKAR_FUZZ=ON -DVELKAR_WERROR=ON >/dev/null
cmake --build build/fuzz -j "$jobs"
export samples fuzz_runs fuzz_seconds
# Runs one target; prints its log and fails on a crash. Seeds: the target's own small files, and
# the real samples of its formats read in place.
run_fuzzer() {
    local target="$1" name corpus status
    name="$(basename "$target")"
    name="${name#fuzz_}"
    corpus="$(mktemp -d)"
    local seeds=("$corpus")
    [[ -d "fuzz/seeds/$name" ]] && seeds+=("fuzz/seeds/$name")
    if [[ -f "fuzz/$name.samples" && -d "$samples" ]]; then
        while read -r folder; do
            [[ -n "$folder" && -d "$samples/$folder" ]] && seeds+=("$samples/$folder")
        done <"fuzz/$name.samples"
    fi
    status=0
    "$target" -runs="$fuzz_runs" -max_total_time="$fuzz_seconds" -max_len=70000 -rss_limit_mb=2048 \
        -print_final_stats=0 -close_fd_mask=3 -artifact_prefix="$corpus/" "${seeds[@]}" >"$corpus.log" 2>&1 || status=$?
    if [[ $status -ne 0 ]]; then
        cat "$corpus.log"
        # Keep the input that failed where the developer can find it.
        mkdir -p build/fuzz/crashes && cp "$corpus"/crash-* "$corpus"/timeout-* "$corpus"/oom-* build/fuzz/crashes/ 2>/dev/null || true
        echo "fuzz target $name failed" >&2
    else
        echo "-- $name"
    fi
    rm -rf "$corpus" "$corpus.log"
    return $status
}
export -f run_fuzzer
find build/fuzz/fuzz -maxdepth 1 -name 'fuzz_*' -type f -executable | sort |
    xargs -r -P "$jobs" -I{} bash -c 'run_fuzzer "$@"' _ {}
echo "== all tests passed"
