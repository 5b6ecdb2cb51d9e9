// SPDX-License-Identifier: MIT
// The benchmarks' main: the stand-in store reads a generated table of 10,000 devices,
// then Google Benchmark runs with its usual flags (--benchmark_out=FILE and
// --benchmark_out_format=json write the figures as JSON).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "KeloCaptureCardID.h"
#include "device_tables.h"

int main(int argc, char** argv) {
    const std::string table =
        kelo::bench::WriteTemporaryFile(kelo::bench::MakeDeviceTable(10'000), "store");
    // The store reads its table once, on the first lookup; nothing has looked up yet.
    ::setenv("TABULOR_DEVICE_TABLE", table.c_str(), 1);
    // Its first lookup loads it, outside every measurement.
    std::string device = kelo::bench::DeviceIdentifier(0);
    char destination[256];
    GetStreamEngineName(device.data(), destination, 255);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(table);
    return 0;
}
