// SPDX-License-Identifier: MIT
// What the frame costs an export. Each benchmark times, in one run, an export, a bare
// lookup of the same key on the same stand-in store, and the frame's irreducible
// cost: one std::make_shared of an object holding only a virtual-table pointer, and
// its release. The export's overhead is the export minus the bare lookup; its target
// is at most 1.5 times the irreducible cost.
#include <benchmark/benchmark.h>

#include <string>

#include "KeloCaptureCardID.h"
#include "batch_timing.h"
#include "device_tables.h"
#include "irreducible_frame.h"
#include "store_abi/CTabulor.h"

namespace {

constexpr double kOverheadTarget = 1.5;

void BareLookup(char* device, const char* key) {
    CTabulor store;
    CTabulor* instance = &store;
    benchmark::DoNotOptimize(instance);
    char buffer[256];
    benchmark::DoNotOptimize(instance->GetValueByPnpid(device, key, buffer, 256));
    benchmark::DoNotOptimize(buffer);
}

char* BenchDevice() {
    static std::string identifier = kelo::bench::DeviceIdentifier(4321);
    return identifier.data();
}

template <typename Export>
void FrameOverhead(benchmark::State& state, const char* key, Export call) {
    char* device = BenchDevice();
    std::vector<double> exportNs, lookupNs, frameNs;
    for (auto _ : state) {
        exportNs.push_back(kelo::bench::NanosecondsPerCall([&] { call(device); }));
        lookupNs.push_back(kelo::bench::NanosecondsPerCall([&] { BareLookup(device, key); }));
        frameNs.push_back(kelo::bench::NanosecondsPerCall(kelo::bench::MakeAndRelease));
    }
    const double exported = kelo::bench::Median(exportNs);
    const double lookup = kelo::bench::Median(lookupNs);
    const double frame = kelo::bench::Median(frameNs);
    const double overhead = (exported - lookup) / frame;
    state.counters["export_ns"] = exported;
    state.counters["lookup_ns"] = lookup;
    state.counters["irreducible_ns"] = frame;
    state.counters["export_per_lookup"] = exported / lookup;
    state.counters["overhead_per_irreducible"] = overhead;
    state.counters["goal_overhead_per_irreducible"] = kOverheadTarget;
    state.SetLabel(overhead <= kOverheadTarget ? "overhead at goal" : "overhead above goal");
}

void Text(char* device) {
    char destination[256];
    benchmark::DoNotOptimize(GetStreamEngineName(device, destination, 255));
    benchmark::DoNotOptimize(destination);
}

void Number(char* device) {
    KELO_ULONG pattern = 0;
    benchmark::DoNotOptimize(GetColorPattern(device, &pattern));
    benchmark::DoNotOptimize(pattern);
}

void Hexadecimal(char* device) { benchmark::DoNotOptimize(GetDeviceSupportVideoFormat(device)); }

void Flag(char* device) { benchmark::DoNotOptimize(IsHasSDISource(device)); }

void UpperCasedWord(char* device) { benchmark::DoNotOptimize(IsDeviceHasScaler(device)); }

void ApiType(char* device) {
    int apiType = 0;
    benchmark::DoNotOptimize(GetDeviceApiType(device, &apiType));
    benchmark::DoNotOptimize(apiType);
}

}  // namespace

// The families the overhead target applies to: text, number, flag.
BENCHMARK_CAPTURE(FrameOverhead, text_GetStreamEngineName, "StreamEngineName", Text);
BENCHMARK_CAPTURE(FrameOverhead, number_GetColorPattern, "ColorFormulaPattern", Number);
BENCHMARK_CAPTURE(FrameOverhead, number_GetDeviceSupportVideoFormat, "DeviceSupportVideoFormat",
                  Hexadecimal);
BENCHMARK_CAPTURE(FrameOverhead, flag_IsHasSDISource, "SdiSource", Flag);
// Classification, for comparison: word tests on the value.
BENCHMARK_CAPTURE(FrameOverhead, classification_IsDeviceHasScaler, "HasScaler", UpperCasedWord);
BENCHMARK_CAPTURE(FrameOverhead, classification_GetDeviceApiType, "DeviceApiType", ApiType);
