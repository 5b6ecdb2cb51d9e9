// SPDX-License-Identifier: MIT
// Loading a device table of 10,000 devices with 30 keys each, as the stand-in store
// does on its first lookup: read the file into one buffer and index it in one pass.
// Target: 100 MB/s. (FirstCall measures the same in a fresh process.)
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "device_table/device_index.h"
#include "device_tables.h"

namespace {

constexpr double kTargetMegabytesPerSecond = 100;

void TableLoading(benchmark::State& state) {
    const std::string text = kelo::bench::MakeDeviceTable(10'000);
    const std::string path = kelo::bench::WriteTemporaryFile(text, "loading");
    std::chrono::steady_clock::duration spent{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        kelo::device_table::DeviceIndex index;
        std::string error;
        if (!kelo::device_table::LoadDeviceIndex(path, index, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(index.size());
        spent += std::chrono::steady_clock::now() - start;
    }
    std::filesystem::remove(path);
    const double bytes = static_cast<double>(text.size()) * static_cast<double>(state.iterations());
    const double megabytesPerSecond = bytes / 1e6 / std::chrono::duration<double>(spent).count();
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.counters["table_MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["MB_per_s"] = megabytesPerSecond;
    // The goal is information for scripts/bench.sh and docs/performance.md, not a verdict.
    state.counters["goal_MB_per_s"] = kTargetMegabytesPerSecond;
    state.SetLabel(megabytesPerSecond >= kTargetMegabytesPerSecond ? "at goal" : "below goal");
}

}  // namespace

BENCHMARK(TableLoading)->Unit(benchmark::kMillisecond);
