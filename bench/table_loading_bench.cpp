// Loading a device table of 10,000 devices with 30 keys each, as the stand-in store
// does on its first lookup: read the file, parse it, index it. Target: 100 MB/s.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "device_table/device_index.h"
#include "device_table/device_table.h"
#include "device_tables.h"

namespace {

constexpr double kTargetMegabytesPerSecond = 100;

double Seconds(std::chrono::steady_clock::duration spent) {
    return std::chrono::duration<double>(spent).count();
}

void TableLoading(benchmark::State& state) {
    const std::string text = bench::MakeDeviceTable(10'000);
    const std::string path = bench::WriteTemporaryFile(text, "loading");
    std::chrono::steady_clock::duration reading{}, indexing{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        device_table::DeviceTable table;
        std::string error;
        if (!device_table::ReadDeviceTableFile(path, table, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        const auto read = std::chrono::steady_clock::now();
        const device_table::DeviceIndex index(table);
        benchmark::DoNotOptimize(index.size());
        const auto indexed = std::chrono::steady_clock::now();
        reading += read - start;
        indexing += indexed - read;
    }
    std::filesystem::remove(path);
    const double bytes = static_cast<double>(text.size()) * static_cast<double>(state.iterations());
    const double megabytesPerSecond = bytes / 1e6 / Seconds(reading + indexing);
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.counters["table_MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["MB_per_s"] = megabytesPerSecond;
    state.counters["read_parse_MB_per_s"] = bytes / 1e6 / Seconds(reading);
    state.counters["index_MB_per_s"] = bytes / 1e6 / Seconds(indexing);
    // The goal is information for scripts/bench.sh and docs/performance.md, not a verdict.
    state.counters["goal_MB_per_s"] = kTargetMegabytesPerSecond;
    state.SetLabel(megabytesPerSecond >= kTargetMegabytesPerSecond ? "at goal" : "below goal");
}

}  // namespace

BENCHMARK(TableLoading)->Unit(benchmark::kMillisecond);
