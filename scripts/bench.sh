#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the bench preset and runs the benchmarks, writing every figure as JSON.
#
# Usage: scripts/bench.sh [OUT.json] [Google Benchmark flags...]
#   OUT.json  where the figures go (default build/bench/results.json)
#   e.g.      scripts/bench.sh build/bench/frame.json --benchmark_filter=FrameOverhead
#
# Each benchmark reports the ratio it exists for as a counter (export_per_lookup,
# overhead_per_irreducible, large_per_small, hot_per_make_shared, first_per_floor,
# scaling_N, MB_per_s, ..._per_text, nearest_per_indexing, output_per_table), its goal
# as a goal_... counter, and says in its label whether it is at its goal. Three repetitions; the JSON holds each and their
# median. With python3-matplotlib, the chart of lookup cost against table size goes
# beside the JSON (OUT-lookups.svg). docs/performance.md records the figures.
set -euo pipefail
cd "$(dirname "$0")/.."

out="${1:-build/bench/results.json}"
[ $# -gt 0 ] && shift

scripts/bootstrap.sh linux
cmake --workflow --preset bench
mkdir -p "$(dirname "$out")"
build/bench/bench/kelo_bench --benchmark_repetitions=3 --benchmark_out="$out" \
    --benchmark_out_format=json "$@"
echo "figures written to $out"
# Debian's python3, the one python3-matplotlib installs for.
if /usr/bin/python3 -c "import matplotlib" 2>/dev/null; then
    scripts/lookup_chart.py "$out" "${out%.json}-lookups.svg"
else
    echo "no chart: python3-matplotlib is not installed (apt-get install python3-matplotlib)"
fi
