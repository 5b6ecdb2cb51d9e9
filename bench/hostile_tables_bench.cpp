// SPDX-License-Identifier: MIT
// kelo-query on large and hostile tables. Each case is measured in one run against
// loading the same table as the store does (ReadTableBytes and the index), and check
// also against the same kind of table a tenth the size: time in proportion to the
// table gives 10, a rescan of the section per entry 100.
//   CheckEveryLineAFinding: check --json on 1,000,000 short lines, each a finding.
//   CheckOneSectionManyKeys: check on one section of 1,000,000 keys.
//   NearestOfManySections: an unknown device against 100,000 sections of about 200
//     bytes, against indexing the table (the store's first lookup).
//   NearestOfALongIdentifier: the same with a 20 KB near-miss identifier.
//   ListOfAWideName: list on a table whose one FriendlyName is 1 MB: its output's size
//     per byte of the table, and its time per load.
// Goals: check's large_per_small at most 20 (more than 10: a million keys' set outgrows
// the caches, where a tenth of it does not); the nearest sections within 2 indexings;
// list's output at most 1.1 times the table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>

#include "batch_timing.h"
#include "check/check_command.h"
#include "counting_buffer.h"
#include "device_table/device_index.h"
#include "device_table/device_table.h"
#include "device_tables.h"
#include "list/list_command.h"
#include "shared/nearest_sections.h"

namespace {

using kelo::bench::CountingBuffer;

using kelo::bench::Seconds;

// Loading the table at `path` as the store does on its first lookup.
double LoadSeconds(const std::string& path) {
    return Seconds([&] {
        kelo::device_table::DeviceIndex index;
        std::string error;
        kelo::device_table::LoadDeviceIndex(path, index, error);
        benchmark::DoNotOptimize(index.size());
    });
}

void Label(benchmark::State& state, const std::string& ratio, double value, double goal) {
    state.counters[ratio] = value;
    state.counters["goal_" + ratio] = goal;
    state.SetLabel(value <= goal ? "at goal" : "above goal");
}

std::string Lines(const std::string& head, const std::string& line, int count) {
    std::string text = head;
    text.reserve(head.size() + line.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) text += line;
    return text;
}

// check on the table of a million lines that `table` makes, against the one of a tenth
// of them, and against loading the larger one.
template <typename MakeTable>
void CheckAgainstSmaller(benchmark::State& state, kelo::query::Format format, MakeTable&& table) {
    const std::string large = kelo::bench::WriteTemporaryFile(table(1'000'000), "large");
    const std::string small = kelo::bench::WriteTemporaryFile(table(100'000), "small");
    const auto check = [&](const std::string& path) {
        return Seconds([&] {
            CountingBuffer buffer;
            std::ostream out(&buffer);
            kelo::query::RunCheck({path}, format, out, out);
        });
    };
    double onLarge = 0;
    double onSmall = 0;
    double load = 0;
    for (auto _ : state) {
        load += LoadSeconds(large);
        onSmall += check(small);
        onLarge += check(large);
    }
    state.counters["table_MB"] = static_cast<double>(std::filesystem::file_size(large)) / 1e6;
    state.counters["check_per_load"] = onLarge / load;
    Label(state, "large_per_small", onLarge / onSmall, 20);
    std::filesystem::remove(large);
    std::filesystem::remove(small);
}

void CheckEveryLineAFinding(benchmark::State& state) {
    CheckAgainstSmaller(state, kelo::query::Format::Json,
                        [](int lines) { return Lines("[A]\n", "ab\n", lines); });
}

void CheckOneSectionManyKeys(benchmark::State& state) {
    CheckAgainstSmaller(state, kelo::query::Format::Text, [](int keys) {
        std::string text = "[A]\n";
        for (int key = 0; key < keys; ++key) text += "Key" + std::to_string(key) + " = 1\n";
        return text;
    });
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
    const kelo::device_table::DeviceTable table = kelo::device_table::ParseDeviceTable(text);
    double nearest = 0;
    double indexing = 0;
    for (auto _ : state) {
        indexing += Seconds([&] {
            const kelo::device_table::DeviceIndex index(text);
            benchmark::DoNotOptimize(index.FindByPnpid(identifier));
        });
        nearest += Seconds(
            [&] { benchmark::DoNotOptimize(kelo::query::NearestSections(table, identifier)); });
    }
    Label(state, "nearest_per_indexing", nearest / indexing, 2);
}

void NearestOfManySections(benchmark::State& state) {
    Nearest(state, "USB\\VID_F1A0&PID_0102&MI_00\\6&1A2B3C&0&0000");
}

void NearestOfALongIdentifier(benchmark::State& state) {
    Nearest(state, "USB\\VID_0001&PID_0000&" + std::string(20'000, 'M'));
}

void ListOfAWideName(benchmark::State& state) {
    const std::string text =
        "[USB\\VID_F1A0&PID_0101]\nFriendlyName = " + std::string(1'000'000, 'n') +
        "\nDeviceType = UVC\n" + Lines("", "[PCI\\VEN_F1A0&DEV_0C01]\nFriendlyName = Card\n", 100);
    const std::string path = kelo::bench::WriteTemporaryFile(text, "wide");
    std::size_t output = 0;
    double listing = 0;
    double load = 0;
    for (auto _ : state) {
        load += LoadSeconds(path);
        listing += Seconds([&] {
            CountingBuffer buffer;
            std::ostream out(&buffer);
            kelo::query::RunList(path, kelo::query::Format::Text, out, out);
            output = buffer.count;
        });
    }
    state.counters["list_per_load"] = listing / load;
    Label(state, "output_per_table", static_cast<double>(output) / static_cast<double>(text.size()),
          1.1);
    std::filesystem::remove(path);
}

}  // namespace

BENCHMARK(CheckEveryLineAFinding)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(CheckOneSectionManyKeys)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(NearestOfManySections)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(NearestOfALongIdentifier)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ListOfAWideName)->Unit(benchmark::kMillisecond)->Iterations(5);
