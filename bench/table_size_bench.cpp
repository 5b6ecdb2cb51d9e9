// SPDX-License-Identifier: MIT
// kelo-query diff and fmt at size: each shape at a tenth of its size and at its size, in
// one run, through the commands as the tool runs them (files read, output written to
// a stream that counts it). The time per section must not grow with the table:
// time_ratio (the large against the small) at most 12 for ten times the input.
//   DiffOfARealSizeTable: diff --json of an empty table against a real-size table
//     (generated_tables.h: 5,359 and 53,591 sections, 1.2 and 12 MB).
//   FmtOfAMessedUpTable: fmt of the same tables, laid out badly.
//   FmtOfManySections: fmt of 10,000 and 100,000 sections.
//   FmtOfALongLatency: fmt of one Latency value of 5,000 and 50,000 fields.
//   FmtOfManyFiles: fmt over 3 and 30 files of 7,000 sections (1.7 MB each).
// Peak memory is not measured here, where every benchmark shares one process: the
// bounded-memory tests (tests/tools/table_size_test.cpp) bound it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "counting_buffer.h"
#include "device_tables.h"
#include "diff/diff_command.h"
#include "fmt/fmt_command.h"
#include "generated_tables.h"
#include "shared/store_table.h"

namespace {

constexpr double kGoalRatio = 12;

using kelo::bench::CountingBuffer;

// The files of one size of a shape, written once, removed at the end.
struct Files {
    std::vector<std::string> paths;
    ~Files() {
        for (const std::string& path : paths) std::remove(path.c_str());
    }
};

// Seconds for one run of `command` on `files`, its output counted.
double Seconds(const std::function<int(const std::vector<std::string>&, std::ostream&)>& command,
               const Files& files) {
    CountingBuffer counted;
    std::ostream out(&counted);
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(command(files.paths, out));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int Diff(const std::vector<std::string>& files, std::ostream& out) {
    return kelo::query::RunDiff(files[0], files[1], kelo::query::Format::Json, out, out);
}

int Fmt(const std::vector<std::string>& files, std::ostream& out) {
    kelo::query::FmtOptions options;
    options.files = files;
    return kelo::query::RunFmt(options, out, out);
}

// `command` on the files that `make(size)` writes, at `small` and at ten times it.
void Measure(benchmark::State& state, int small, const std::function<Files(int)>& make,
             const std::function<int(const std::vector<std::string>&, std::ostream&)>& command) {
    // The heap as glibc sets it up, not as the tool does (MapLargeBlocksOnTheirOwn): run
    // after run in one process, the tool's setting would map each large table's blocks
    // afresh, to be faulted in page by page, while a small table's come back warm from
    // the heap; a fresh process, as the tool runs, pays for fresh pages at either size.
    const Files smallFiles = make(small);
    const Files largeFiles = make(10 * small);
    double smallSeconds = 0;
    double largeSeconds = 0;
    for (auto _ : state) {
        smallSeconds += Seconds(command, smallFiles);
        largeSeconds += Seconds(command, largeFiles);
    }
    // The other benchmarks ask the table that main() gave the store.
    if (const auto store = kelo::query::StandInStore::Find())
        store->ReplaceTable(kelo::bench::MakeDeviceTable(10'000));
    const double iterations = static_cast<double>(state.iterations());
    state.counters["seconds_small"] = smallSeconds / iterations;
    state.counters["seconds_large"] = largeSeconds / iterations;
    state.counters["time_ratio"] = largeSeconds / smallSeconds;
    state.counters["goal_time_ratio"] = kGoalRatio;
    state.SetLabel(largeSeconds / smallSeconds <= kGoalRatio ? "at goal" : "above goal");
}

Files Written(const std::vector<std::string>& tables, const std::string& tag) {
    Files files;
    for (std::size_t at = 0; at < tables.size(); ++at)
        files.paths.push_back(
            kelo::bench::WriteTemporaryFile(tables[at], tag + std::to_string(at)));
    return files;
}

void DiffOfARealSizeTable(benchmark::State& state) {
    Measure(
        state, 5'359,
        [](int sections) {
            return Written({"", kelo::generated_tables::RealSizeTable(sections)},
                           "diff" + std::to_string(sections));
        },
        Diff);
}

void FmtOfAMessedUpTable(benchmark::State& state) {
    Measure(
        state, 5'359,
        [](int sections) {
            return Written({kelo::generated_tables::MessedUpLayout(
                               kelo::generated_tables::RealSizeTable(sections))},
                           "messed" + std::to_string(sections));
        },
        Fmt);
}

void FmtOfManySections(benchmark::State& state) {
    Measure(
        state, 10'000,
        [](int sections) {
            return Written({kelo::generated_tables::RealSizeTable(sections)},
                           "sections" + std::to_string(sections));
        },
        Fmt);
}

void FmtOfALongLatency(benchmark::State& state) {
    Measure(
        state, 5'000,
        [](int fields) {
            return Written({kelo::generated_tables::LongLatencyTable(fields)},
                           "latency" + std::to_string(fields));
        },
        Fmt);
}

void FmtOfManyFiles(benchmark::State& state) {
    Measure(
        state, 3,
        [](int count) {
            const std::vector<std::string> tables(count,
                                                  kelo::generated_tables::RealSizeTable(7'000));
            return Written(tables, "files" + std::to_string(count) + "-");
        },
        Fmt);
}

}  // namespace

BENCHMARK(DiffOfARealSizeTable)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(FmtOfAMessedUpTable)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(FmtOfManySections)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(FmtOfALongLatency)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(FmtOfManyFiles)->Unit(benchmark::kMillisecond)->Iterations(2);
