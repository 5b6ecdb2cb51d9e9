#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds every preset and runs the whole test suite (linux-tsan: under ThreadSanitizer,
# with the 16-thread stress tests), then a short run of the benchmarks, and ends with
# one summary line on standard output, which names the failing preset and tests when a
# step fails. With CI set, warnings are errors. scripts/fuzz.sh runs the fuzzers.
# The release workflows stand for the linux and windows-x64 ones: they build the same,
# and also make the release artefacts and test them (docs/releasing.md).
set -euo pipefail
cd "$(dirname "$0")/.."

started=$SECONDS
presets=(release-linux linux-asan linux-tsan release-windows)
summary=()
report() {
    local status=$? passed
    passed=""
    [ ${#summary[@]} -eq 0 ] || passed=$(printf '%s, ' "${summary[@]}")
    if [ "$status" -eq 0 ]; then
        echo "test.sh: all passed: ${passed}bench smoke run; $((SECONDS - started)) s"
    else
        # On standard output, like the line of success: what reads the last line of
        # the output finds the verdict there either way.
        echo "test.sh: FAILED at ${current:-setup}; passed before it: ${passed:-nothing}"
    fi
}
trap report EXIT

current=bootstrap
scripts/bootstrap.sh all
for preset in "${presets[@]}"; do
    current=$preset
    echo "=== $preset"
    log=$(mktemp)
    if ! cmake --workflow --preset "$preset" 2>&1 | tee "$log"; then
        # ctest's list of failures, "  42 - name (Failed)": the last line names them.
        failed=$(sed -n '/^The following tests FAILED:$/,/^Errors while running CTest$/s/^[[:space:]]*[0-9]* - \(.*\) ([^)]*)$/\1/p' "$log")
        [ -z "$failed" ] || current="$preset, test ${failed//$'\n'/, }"
        rm -f "$log"
        exit 1
    fi
    passed=$(sed -n 's/^100% tests passed, 0 tests failed out of \([0-9]*\)$/\1/p' "$log")
    rm -f "$log"
    summary+=("$preset ${passed:-?} tests")
done

# The benchmarks must build and run; scripts/bench.sh takes the figures.
current=bench
echo "=== bench"
cmake --workflow --preset bench
build/bench/bench/kelo_bench --benchmark_min_time=0.01
current=
