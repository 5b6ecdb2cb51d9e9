#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the fuzz preset (clang 14, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and fuzzes each target from its starting corpus.
#
# Usage: scripts/fuzz.sh [--seconds N] [--jobs J] [TARGET...]
#   --seconds N  how long each target runs (default 60)
#   --jobs J     parallel fuzzing processes per target (libFuzzer's -fork; default 1)
#   TARGET       value_fuzzer, device_table_fuzzer (default: both, side by side)
#
# New inputs go to build/fuzz/corpus/TARGET (the inputs in fuzz/corpus/ stay as they
# are); a finding is written to build/fuzz/findings/ and fails the run. A long run:
#   scripts/fuzz.sh --seconds 3600 --jobs 8
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
jobs=1
targets=()
while [ $# -gt 0 ]; do
    case "$1" in
        --seconds) seconds="$2"; shift 2 ;;
        --jobs) jobs="$2"; shift 2 ;;
        -*) echo "unknown option $1" >&2; exit 2 ;;
        *) targets+=("$1"); shift ;;
    esac
done
[ ${#targets[@]} -gt 0 ] || targets=(value_fuzzer device_table_fuzzer)

scripts/bootstrap.sh linux
echo "=== fuzz"
cmake --workflow --preset fuzz

mkdir -p build/fuzz/findings build/fuzz/logs
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

fuzz_one() {
    local target="$1"
    local corpus="build/fuzz/corpus/$target"
    local parallel=() limits=()
    mkdir -p "$corpus"
    # A value input holds 2 control bytes, a resolution of up to 31 and a '\n', and
    # a value of up to 256 bytes: anything longer only repeats shorter inputs.
    [ "$target" = value_fuzzer ] && limits=(-max_len=300)
    [ "$jobs" -gt 1 ] && parallel=(-fork="$jobs" -ignore_crashes=0)
    "build/fuzz/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="build/fuzz/findings/$target-" "${parallel[@]}" "${limits[@]}" \
        "$corpus" "fuzz/corpus/$target" >"build/fuzz/logs/$target.log" 2>&1
}

pids=()
for target in "${targets[@]}"; do
    fuzz_one "$target" &
    pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
    target="${targets[$i]}"
    if wait "${pids[$i]}"; then status=passed; else status=FAILED; failed=1; fi
    runs=$(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "build/fuzz/logs/$target.log" |
           grep -Eo '[0-9]+$' | tail -1 || true)
    [ -n "$runs" ] || runs=$(grep -Eo '^#[0-9]+' "build/fuzz/logs/$target.log" | tail -1 |
                            tr -d '#' || true)
    echo "fuzz $target: ${runs:-?} executions in ${seconds} s, $status"
    if [ "$status" = FAILED ]; then tail -40 "build/fuzz/logs/$target.log"; fi
done
exit "$failed"
