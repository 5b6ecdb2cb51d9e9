// SPDX-License-Identifier: MIT
// kelo-query on large and hostile tables, each against one read of the same table
// (ReadTableBytes) in the same run: the ratio is what the tool costs beyond reading.
//   CheckEveryLineAFinding: check --json on 1,000,000 short lines, each a finding.
//   CheckOneSectionManyKeys: check on one section of 1,000,000 keys.
//   NearestOfManySections: an unknown device against 100,000 sections of about 200
//     bytes, against indexing the table as the store does (its first lookup).
//   NearestOfALongIdentifier: the same with a 20 KB near-miss identifier.
//   ListOfAWideName: list on a table whose one FriendlyName is 1 MB; also the output's
//     size per byte of the table.
// Goals: check within 30 reads (a finding is a line of output, each larger than its
// line of table), the nearest sections within 2 indexings, list's output at most
// 1.1 times the table.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "check/check_command.h"
#include "device_table/device_index.h"
#include "device_table/device_table.h"
#include "device_table/table_bytes.h"
#include "device_tables.h"
#include "query/nearest_sections.h"
#include "table/list_command.h"

namespace {

// Takes everything and counts it.
class CountingBuffer : public std::streambuf {
  public:
    std::size_t count = 0;

  protected:
    int overflow(int c) override {
        ++count;
        return c;
    }
    std::streamsize xsputn(const char*, std::streamsize size) override {
        count += static_cast<std::size_t>(size);
        return size;
    }
};

using Clock = std::chrono::steady_clock;

template <typename Work>
double Seconds(Work&& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double ReadSeconds(const std::string& path) {
    return Seconds([&] {
        std::string bytes;
        std::string error;
        device_table::ReadTableBytes(path, bytes, error);
        benchmark::DoNotOptimize(bytes.data());
    });
}

// Runs `work` and one read of `path` in each iteration, and reports work per read.
template <typename Work>
void AgainstARead(benchmark::State& state, const std::string& path, const char* ratio,
                  double goal, Work&& work) {
    double worked = 0;
    double read = 0;
    for (auto _ : state) {
        read += ReadSeconds(path);
        worked += Seconds(work);
    }
    state.counters["table_MB"] =
        static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    state.counters[ratio] = worked / read;
    state.counters[std::string("goal_") + ratio] = goal;
    state.SetLabel(worked / read <= goal ? "at goal" : "above goal");
}

std::string Lines(const std::string& head, const std::string& line, int count) {
    std::string text = head;
    text.reserve(head.size() + line.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) text += line;
    return text;
}

void CheckEveryLineAFinding(benchmark::State& state) {
    const std::string path =
        bench::WriteTemporaryFile(Lines("[A]\n", "ab\n", 1'000'000), "findings");
    AgainstARead(state, path, "check_per_read", 30, [&] {
        CountingBuffer buffer;
        std::ostream out(&buffer);
        kelo_query::RunCheck({path}, kelo_query::Format::Json, out, out);
    });
    std::filesystem::remove(path);
}

void CheckOneSectionManyKeys(benchmark::State& state) {
    std::string text = "[A]\n";
    for (int key = 0; key < 1'000'000; ++key) text += "Key" + std::to_string(key) + " = 1\n";
    const std::string path = bench::WriteTemporaryFile(text, "keys");
    AgainstARead(state, path, "check_per_read", 30, [&] {
        CountingBuffer buffer;
        std::ostream out(&buffer);
        kelo_query::RunCheck({path}, kelo_query::Format::Text, out, out);
    });
    std::filesystem::remove(path);
}

// 100,000 sections of about 200 bytes: USB instance-ID prefixes with a long tail.
std::string ManySections() {
    std::string text;
    char name[64];
    for (int section = 0; section < 100'000; ++section) {
        std::snprintf(name, sizeof name, "[USB\\VID_%04X&PID_%04X&", section % 65536,
                      section / 65536);
        text += name + std::string(170, 'M') + "]\nDeviceType = UVC\n";
    }
    return text;
}

void Nearest(benchmark::State& state, const std::string& identifier) {
    const std::string text = ManySections();
    const device_table::DeviceTable table = device_table::ParseDeviceTable(text);
    double nearest = 0;
    double indexing = 0;
    for (auto _ : state) {
        indexing += Seconds([&] {
            const device_table::DeviceIndex index(text);
            benchmark::DoNotOptimize(index.FindByPnpid(identifier));
        });
        nearest += Seconds([&] {
            benchmark::DoNotOptimize(kelo_query::NearestSections(table, identifier));
        });
    }
    constexpr double kGoal = 2;
    state.counters["nearest_per_indexing"] = nearest / indexing;
    state.counters["goal_nearest_per_indexing"] = kGoal;
    state.SetLabel(nearest / indexing <= kGoal ? "at goal" : "above goal");
}

void NearestOfManySections(benchmark::State& state) {
    Nearest(state, "USB\\VID_F1A0&PID_0102&MI_00\\6&1A2B3C&0&0000");
}

void NearestOfALongIdentifier(benchmark::State& state) {
    Nearest(state, "USB\\VID_0001&PID_0000&" + std::string(20'000, 'M'));
}

void ListOfAWideName(benchmark::State& state) {
    const std::string text = "[USB\\VID_F1A0&PID_0101]\nFriendlyName = " +
                             std::string(1'000'000, 'n') + "\nDeviceType = UVC\n" +
                             Lines("", "[PCI\\VEN_F1A0&DEV_0C01]\nFriendlyName = Card\n", 100);
    const std::string path = bench::WriteTemporaryFile(text, "wide");
    std::size_t output = 0;
    AgainstARead(state, path, "list_per_read", 20, [&] {
        CountingBuffer buffer;
        std::ostream out(&buffer);
        kelo_query::RunList(path, kelo_query::Format::Text, out, out);
        output = buffer.count;
    });
    state.counters["output_per_table"] =
        static_cast<double>(output) / static_cast<double>(text.size());
    state.counters["goal_output_per_table"] = 1.1;
    std::filesystem::remove(path);
}

}  // namespace

BENCHMARK(CheckEveryLineAFinding)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(CheckOneSectionManyKeys)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(NearestOfManySections)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(NearestOfALongIdentifier)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ListOfAWideName)->Unit(benchmark::kMillisecond)->Iterations(5);
