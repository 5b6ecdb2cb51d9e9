// SPDX-License-Identifier: MIT
// Sections nested as prefixes of one another, [USB\VID_F1A0&PID_0101A], [...AA] and so on,
// one for each length up to N: the table holds about N²/2 bytes. Measured at N = 600
// (0.2 MB) and at N = 1,897 (1.9 MB, ten times the bytes), in one run:
//   NestedPrefixLookups: the store's index of the table, built, then asked each
//     section's own name once;
//   NestedPrefixDiff: kelo-query diff of a table of one section against it, which asks
//     every export about every section through the stand-in store.
// A lookup that compared each section that is a prefix of the identifier made both
// grow with the cube of N: a thousand times the time for ten times the bytes. Goal:
// at most 12 times.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "batch_timing.h"
#include "device_table/device_index.h"
#include "device_tables.h"
#include "generated_tables.h"
#include "shared/table_comparison.h"

namespace {

constexpr int kSmall = 600;
constexpr int kLarge = 1'897;
constexpr double kGoal = 12;

std::string SectionName(int length) {
    return kelo::generated_tables::NestedSectionName(static_cast<std::size_t>(length));
}

std::string NestedPrefixes(int lengths) {
    return kelo::generated_tables::NestedPrefixTable(static_cast<std::size_t>(lengths));
}

using kelo::bench::Seconds;

// Time for ten times the bytes, against the time for the small table.
void Report(benchmark::State& state, double small, double large) {
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ms_small"] = small / iterations * 1e3;
    state.counters["ms_large"] = large / iterations * 1e3;
    state.counters["large_per_small"] = large / small;
    state.counters["goal_large_per_small"] = kGoal;
    state.SetLabel(large / small <= kGoal ? "at goal" : "above goal");
}

double IndexAndAskEverySection(const std::string& text, int lengths) {
    return Seconds([&] {
        const kelo::device_table::DeviceIndex index(text);
        for (int length = 1; length <= lengths; ++length) {
            const auto device = index.FindByPnpid(SectionName(length) + "&MI_00\\6&1A2B3C&0&0000");
            benchmark::DoNotOptimize(device->Value("DeviceType"));
        }
    });
}

void NestedPrefixLookups(benchmark::State& state) {
    const std::string small = NestedPrefixes(kSmall);
    const std::string large = NestedPrefixes(kLarge);
    double onSmall = 0;
    double onLarge = 0;
    for (auto _ : state) {
        onSmall += IndexAndAskEverySection(small, kSmall);
        onLarge += IndexAndAskEverySection(large, kLarge);
    }
    state.counters["table_MB_large"] = static_cast<double>(large.size()) / 1e6;
    Report(state, onSmall, onLarge);
}

void NestedPrefixDiff(benchmark::State& state) {
    const std::optional<kelo::query::StandInStore> store = kelo::query::StandInStore::Find();
    if (!store) {
        state.SkipWithError("the stand-in store is not loaded");
        return;
    }
    const kelo::query::TableBytes one{"one.ini", "[USB\\VID_F1A0&PID_0101A]\nDeviceType = UVC\n"};
    const kelo::query::TableBytes small{"small.ini", NestedPrefixes(kSmall)};
    const kelo::query::TableBytes large{"large.ini", NestedPrefixes(kLarge)};
    const auto compare = [&](const kelo::query::TableBytes& nested) {
        return Seconds([&] {
            kelo::query::TableComparison comparison;
            std::string error;
            if (!kelo::query::CompareTables(*store, one, nested, comparison, error))
                state.SkipWithError(error.c_str());
        });
    };
    double onSmall = 0;
    double onLarge = 0;
    for (auto _ : state) {
        onSmall += compare(small);
        onLarge += compare(large);
    }
    // The other benchmarks ask the table that main() gave the store.
    store->ReplaceTable(kelo::bench::MakeDeviceTable(10'000));
    Report(state, onSmall, onLarge);
}

}  // namespace

BENCHMARK(NestedPrefixLookups)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(NestedPrefixDiff)->Unit(benchmark::kMillisecond)->Iterations(3);
