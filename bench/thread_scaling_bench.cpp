// Export throughput from 1, 2, 4 and 8 host threads at once (no more than the
// machine's cores), against the stand-in store. Target: N threads give at least
// 0.85 N times the calls per second of one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <latch>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "KeloCaptureCardID.h"
#include "device_tables.h"

namespace {

constexpr double kScalingTarget = 0.85;
constexpr int kCallsPerThread = 100'000;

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

// The machine's own scaling, for comparison: arithmetic of about the same length as a
// call, touching no memory that another thread uses.
void ComputeOnce(char* device, int call) {
    std::uint64_t x = static_cast<std::uint64_t>(call) + reinterpret_cast<std::uintptr_t>(device);
    for (int i = 0; i < 200; ++i) x ^= (x << 13) ^ (x >> 7) ^ (x << 17);
    benchmark::DoNotOptimize(x);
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
                std::string device = bench::DeviceIdentifier(100 + t);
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

void ThreadScaling(benchmark::State& state) {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::map<int, double> best, machine;
    for (auto _ : state) {
        for (int threads = 1; threads <= std::min(8, cores); threads *= 2) {
            best[threads] = std::max(best[threads], Throughput(threads, AskOnce));
            machine[threads] = std::max(machine[threads], Throughput(threads, ComputeOnce));
        }
    }
    bool met = true;
    state.counters["cores"] = cores;
    state.counters["calls_per_s_1"] = best[1];
    for (const auto& [threads, callsPerSecond] : best) {
        if (threads == 1) continue;
        const double scaling = callsPerSecond / best[1];
        state.counters["scaling_" + std::to_string(threads)] = scaling;
        state.counters["machine_scaling_" + std::to_string(threads)] =
            machine[threads] / machine[1];
        met = met && scaling >= kScalingTarget * threads;
    }
    state.SetLabel(met ? "target met" : "target MISSED");
}

}  // namespace

BENCHMARK(ThreadScaling)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
