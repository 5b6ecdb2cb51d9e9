#!/usr/bin/env bash
# Builds every preset and runs the whole test suite (linux-tsan: under ThreadSanitizer,
# with the 16-thread stress tests), then a short run of the benchmarks. With CI set,
# warnings are errors. scripts/fuzz.sh runs the fuzzers.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/bootstrap.sh all
for preset in linux linux-asan linux-tsan windows-x64; do
    echo "=== $preset"
    cmake --workflow --preset "$preset"
done

# The benchmarks must build and run; scripts/bench.sh takes the figures.
echo "=== bench"
cmake --workflow --preset bench
build/bench/bench/kelo_bench --benchmark_min_time=0.01
