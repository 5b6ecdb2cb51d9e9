#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Draws the stand-in store's lookup cost against table size from kelo_bench's JSON.

Usage: scripts/lookup_chart.py RESULTS.json CHART.svg

Reads the StoreLookupBySize/<pattern>/<devices> figures (their medians when the run
had repetitions) and plots nanoseconds per lookup for each pattern.
"""
import json
import sys

import matplotlib

matplotlib.use("Agg")
matplotlib.rcParams["svg.fonttype"] = "none"  # text stays text: a small, diffable file
import matplotlib.pyplot as plt  # noqa: E402

PATTERNS = {
    "hot": "hot: one device, one key",
    "host": "host-like: every key of a device, then the next",
    "scattered": "random: another device each time",
}


def lookup_costs(results):
    """{pattern: {devices: nanoseconds}} from the benchmark entries."""
    costs = {}
    repeated = any(b.get("run_type") == "aggregate" for b in results["benchmarks"])
    for bench in results["benchmarks"]:
        parts = bench["run_name" if "run_name" in bench else "name"].split("/")
        if parts[0] != "StoreLookupBySize" or len(parts) != 3:
            continue
        if repeated and bench.get("aggregate_name") != "median":
            continue
        scale = {"ns": 1, "us": 1e3, "ms": 1e6}[bench.get("time_unit", "ns")]
        costs.setdefault(parts[1], {})[int(parts[2])] = bench["real_time"] * scale
    return costs


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[1], encoding="utf-8") as figures:
        costs = lookup_costs(json.load(figures))
    if not costs:
        sys.exit("lookup_chart.py: no StoreLookupBySize figures in " + sys.argv[1])
    figure, axes = plt.subplots(figsize=(7, 4))
    for pattern, label in PATTERNS.items():
        points = sorted(costs.get(pattern, {}).items())
        if points:
            axes.plot([p[0] for p in points], [p[1] for p in points], marker="o", label=label)
    axes.set_xscale("log")
    axes.set_xlabel("devices in the table")
    axes.set_ylabel("ns per lookup")
    axes.set_ylim(bottom=0)
    axes.set_title("Stand-in store: one GetValueByPnpid")
    axes.grid(True, which="both", alpha=0.3)
    axes.legend()
    figure.tight_layout()
    figure.savefig(sys.argv[2], metadata={"Date": None})
    print("chart written to " + sys.argv[2])


if __name__ == "__main__":
    main()
