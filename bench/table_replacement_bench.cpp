// SPDX-License-Identifier: MIT
// TabulorStandInReplaceTable, as kelo-query diff and fmt call it for each table they
// compare: a table of 1,000 devices and one of 10,000 (ten times the bytes) handed to
// the stand-in store in turn, in one run. The store copies and indexes the bytes, then
// frees the table before once no lookup reads it. Goal: ten times the bytes in at most
// 12 times the time.
#include <benchmark/benchmark.h>

#include <string>
#include <type_traits>

#include "batch_timing.h"
#include "device_tables.h"
#include "stand_in_store/table_handover.h"

extern "C" bool TabulorStandInReplaceTable(const char* bytes, std::size_t size);
static_assert(std::is_same_v<decltype(&TabulorStandInReplaceTable),
                             kelo::stand_in_store::ReplaceTableFunction>);

namespace {

constexpr double kGoal = 12;

double SecondsToReplace(const std::string& table, bool& taken) {
    return kelo::bench::Seconds(
        [&] { taken = TabulorStandInReplaceTable(table.data(), table.size()) && taken; });
}

void TableReplacement(benchmark::State& state) {
    const std::string small = kelo::bench::MakeDeviceTable(1'000);
    // The table that main() gave the store, so that it stays the one in use.
    const std::string large = kelo::bench::MakeDeviceTable(10'000);
    bool taken = true;
    double onSmall = 0;
    double onLarge = 0;
    for (auto _ : state) {
        onSmall += SecondsToReplace(small, taken);
        onLarge += SecondsToReplace(large, taken);
    }
    if (!taken) state.SkipWithError("the store refused a table");
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ms_1000"] = onSmall / iterations * 1e3;
    state.counters["ms_10000"] = onLarge / iterations * 1e3;
    state.counters["MB_per_s_10000"] =
        static_cast<double>(large.size()) * iterations / onLarge / 1e6;
    state.counters["large_per_small"] = onLarge / onSmall;
    state.counters["goal_large_per_small"] = kGoal;
    state.SetLabel(onLarge / onSmall <= kGoal ? "at goal" : "above goal");
}

}  // namespace

BENCHMARK(TableReplacement)->Unit(benchmark::kMillisecond)->Iterations(20);
