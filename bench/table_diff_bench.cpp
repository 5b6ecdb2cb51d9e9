// SPDX-License-Identifier: MIT
// kelo-query diff on tables of 1,000 and 10,000 devices that differ in one value, or in
// every section's Latency value (each then asked the grid of its fields' sizes): every
// section asked every export from both tables, through the library and the stand-in
// store. Each identifier costs one lookup per export and table, so the time per
// section should not grow with the table: the counter per_section_ratio (10,000
// against 1,000) stays near 1, and far above it would mean a cost that grows with the
// table's square. Goal: a table of 10,000 sections in under a second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <string_view>

#include "device_tables.h"
#include "shared/table_comparison.h"

namespace {

constexpr double kGoalSeconds = 1.0;

// The copy of a table that diff compares it with: one value changed, or every
// section's Latency value, so that each is asked the grid of its fields' sizes.
enum class Change { OneValue, EveryLatency };

std::string Changed(const std::string& before, Change change) {
    if (change == Change::OneValue) {
        constexpr std::string_view kKey = "StillPinInfo = ";
        const std::size_t at = before.find(kKey, before.size() / 2) + kKey.size();
        return before.substr(0, at) + "9" + before.substr(at);
    }
    constexpr std::string_view kField = "_1920x1080>80;";
    std::string after;
    std::size_t from = 0;
    for (std::size_t at; (at = before.find(kField, from)) != std::string::npos;
         from = at + kField.size()) {
        after.append(before, from, at - from);
        after += "_1920x1080>90;";
    }
    return after.append(before, from);
}

// Seconds for one comparison of a table of `devices` devices with its changed copy.
double SecondsToCompare(const kelo::query::StandInStore& store, int devices, Change change,
                        std::size_t& found) {
    const std::string before = kelo::bench::MakeDeviceTable(devices);
    const kelo::query::TableBytes old{"old.ini", before};
    const kelo::query::TableBytes now{"new.ini", Changed(before, change)};
    const auto start = std::chrono::steady_clock::now();
    kelo::query::TableComparison comparison;
    std::string error;
    if (!kelo::query::CompareTables(store, old, now, comparison, error)) return -1;
    found = comparison.devices.size();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void TableDiff(benchmark::State& state, Change change) {
    const std::optional<kelo::query::StandInStore> store = kelo::query::StandInStore::Find();
    if (!store) {
        state.SkipWithError("the stand-in store is not loaded");
        return;
    }
    double small = 0;
    double large = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        small += SecondsToCompare(*store, 1'000, change, found);
        large += SecondsToCompare(*store, 10'000, change, found);
    }
    // The other benchmarks ask the table that main() gave the store.
    store->ReplaceTable(kelo::bench::MakeDeviceTable(10'000));
    if (change == Change::OneValue && found != 1)
        state.SkipWithError("the one changed value was not found");
    if (change == Change::EveryLatency && found < 10'000)
        state.SkipWithError("not every changed Latency value was found");
    const double iterations = static_cast<double>(state.iterations());
    const double perSectionSmall = small / iterations / 1'000;
    const double perSectionLarge = large / iterations / 10'000;
    state.counters["seconds_10000"] = large / iterations;
    state.counters["us_per_section_1000"] = perSectionSmall * 1e6;
    state.counters["us_per_section_10000"] = perSectionLarge * 1e6;
    state.counters["per_section_ratio"] = perSectionLarge / perSectionSmall;
    state.counters["goal_seconds_10000"] = kGoalSeconds;
    state.SetLabel(large / iterations <= kGoalSeconds ? "at goal" : "below goal");
}

}  // namespace

BENCHMARK_CAPTURE(TableDiff, one_value, Change::OneValue)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(TableDiff, every_latency, Change::EveryLatency)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
