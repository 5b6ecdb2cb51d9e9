// SPDX-License-Identifier: MIT
// GetDeviceLatency, which splits its value into entries and fields, against a text
// query on the same stand-in store, measured in one run: on the three-entry example
// (MJPG at 1280x720: the second entry's field) and on a 255-byte value (H264 at
// 1280x720: its last field). Goals: at most 2.5 times a text query on the example,
// at most 10 times on the 255-byte value.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "KeloCaptureCardID.h"
#include "batch_timing.h"
#include "device_tables.h"

namespace {

constexpr double kExampleTarget = 2.5;
constexpr double kLongValueTarget = 10;

void LatencyAgainstText(benchmark::State& state) {
    std::string example = kelo::bench::DeviceIdentifier(4321);
    std::string longValue = kelo::bench::DeviceIdentifier(kelo::bench::kLongLatencyDevice);
    char resolution[] = "1280x720";
    char destination[256];
    std::vector<double> textNs, exampleNs, longNs;
    int checksum = 0;
    for (auto _ : state) {
        textNs.push_back(kelo::bench::NanosecondsPerCall([&] {
            benchmark::DoNotOptimize(GetStreamEngineName(example.data(), destination, 255));
        }));
        exampleNs.push_back(kelo::bench::NanosecondsPerCall([&] {
            checksum += GetDeviceLatency(example.data(), LATENCY_FORMAT_MJPG, resolution);
        }));
        longNs.push_back(kelo::bench::NanosecondsPerCall([&] {
            checksum += GetDeviceLatency(longValue.data(), LATENCY_FORMAT_H264, resolution);
        }));
    }
    benchmark::DoNotOptimize(checksum);
    const double text = kelo::bench::Median(textNs);
    state.counters["text_ns"] = text;
    state.counters["example_ns"] = kelo::bench::Median(exampleNs);
    state.counters["value_255_ns"] = kelo::bench::Median(longNs);
    state.counters["example_per_text"] = kelo::bench::Median(exampleNs) / text;
    state.counters["value_255_per_text"] = kelo::bench::Median(longNs) / text;
    const bool met = kelo::bench::Median(exampleNs) / text <= kExampleTarget &&
                     kelo::bench::Median(longNs) / text <= kLongValueTarget;
    state.counters["goal_example_per_text"] = kExampleTarget;
    state.counters["goal_value_255_per_text"] = kLongValueTarget;
    state.SetLabel(met ? "at goal" : "above goal");
}

}  // namespace

BENCHMARK(LatencyAgainstText);
