// SPDX-License-Identifier: MIT
// Export throughput from 1, 2, 4 and 8 host threads at once (no more than the
// machine's cores), against the stand-in store. Target: N threads give at least
// 0.85 N times the calls per second of one. Beside it, the same measure of work that
// shares nothing, to show what the machine itself gives.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <latch>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "KeloCaptureCardID.h"
#include "batch_timing.h"
#include "device_tables.h"

namespace {

constexpr double kScalingTarget = 0.85;
constexpr int kCallsPerThread = 200'000;

using Clock = std::chrono::steady_clock;

// A host's mix of questions about its devices, one of each family.
void AskOnce(char* device, int call) {
    char destination[256];
    KELO_ULONG number = 0;
    char resolution[] = "1280x720";
    switch (call % 6) {
        case 0:
            benchmark::DoNotOptimize(GetStreamEngineName(device, destination, 255));
            break;
        case 1:
            benchmark::DoNotOptimize(GetColorPattern(device, &number));
            break;
        case 2:
            benchmark::DoNotOptimize(IsHasSDISource(device));
            break;
        case 3:
            benchmark::DoNotOptimize(IsDeviceHasScaler(device));
            break;
        case 4:
            benchmark::DoNotOptimize(IsNoCrossbarDevice(device));
            break;
        default:
            benchmark::DoNotOptimize(GetDeviceLatency(device, LATENCY_FORMAT_MJPG, resolution));
    }
    benchmark::DoNotOptimize(destination);
    benchmark::DoNotOptimize(number);
}

// The machine's own scaling, for comparison, with work of about a call's length that
// shares nothing between threads: arithmetic alone, and the frame's own kind of work
// (an allocation and its release, a 256-byte buffer zeroed and scanned).
void ComputeOnce(char* device, int call) {
    std::uint64_t x = static_cast<std::uint64_t>(call) + reinterpret_cast<std::uintptr_t>(device);
    for (int i = 0; i < 200; ++i) x ^= (x << 13) ^ (x >> 7) ^ (x << 17);
    benchmark::DoNotOptimize(x);
}

void AllocateOnce(char* device, int call) {
    for (int i = 0; i < 4; ++i) {
        auto block = std::make_unique<std::array<char, 48>>();
        char buffer[256];
        std::memset(buffer, call + i, sizeof buffer);
        benchmark::DoNotOptimize(std::memchr(buffer, device[0], sizeof buffer));
        benchmark::DoNotOptimize(block.get());
    }
}

// Calls per second, all threads together, from the first thread's start to the last's end.
template <typename Work>
double Throughput(int threads, Work work) {
    std::vector<Clock::time_point> starts(static_cast<std::size_t>(threads));
    std::vector<Clock::time_point> ends(starts.size());
    std::latch ready(threads);
    {
        std::vector<std::jthread> workers;
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([&, t] {
                std::string device = kelo::bench::DeviceIdentifier(100 + t);
                ready.arrive_and_wait();
                starts[static_cast<std::size_t>(t)] = Clock::now();
                for (int call = 0; call < kCallsPerThread; ++call) work(device.data(), call);
                ends[static_cast<std::size_t>(t)] = Clock::now();
            });
        }
    }
    const auto begin = *std::min_element(starts.begin(), starts.end());
    const auto end = *std::max_element(ends.begin(), ends.end());
    const double seconds = std::chrono::duration<double>(end - begin).count();
    return threads * static_cast<double>(kCallsPerThread) / seconds;
}

// Each round measures 1, 2, 4 and 8 threads back to back, so that a change of the
// machine's pace between rounds does not enter a ratio; each ratio is the median of
// the rounds'.
template <typename Work>
void AddRound(std::map<int, std::vector<double>>& scaling, int cores, Work work) {
    const double one = Throughput(1, work);
    for (int threads = 2; threads <= std::min(8, cores); threads *= 2) {
        scaling[threads].push_back(Throughput(threads, work) / one);
    }
}

void ThreadScaling(benchmark::State& state) {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::map<int, std::vector<double>> exports, compute, allocate;
    std::vector<double> single;
    for (auto _ : state) {
        single.push_back(Throughput(1, AskOnce));
        AddRound(exports, cores, AskOnce);
        AddRound(compute, cores, ComputeOnce);
        AddRound(allocate, cores, AllocateOnce);
    }
    bool met = true;
    state.counters["cores"] = cores;
    state.counters["calls_per_s_1"] = kelo::bench::Median(single);
    for (const auto& [threads, ratios] : exports) {
        const std::string n = std::to_string(threads);
        const double scaling = kelo::bench::Median(ratios);
        state.counters["scaling_" + n] = scaling;
        state.counters["compute_scaling_" + n] = kelo::bench::Median(compute[threads]);
        state.counters["allocate_scaling_" + n] = kelo::bench::Median(allocate[threads]);
        met = met && scaling >= kScalingTarget * threads;
    }
    state.counters["goal_scaling_per_thread"] = kScalingTarget;
    state.SetLabel(met ? "at goal" : "below goal");
}

}  // namespace

BENCHMARK(ThreadScaling)->Iterations(7)->Unit(benchmark::kMillisecond)->UseRealTime();
