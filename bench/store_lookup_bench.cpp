// A stand-in store lookup in a table of 10 devices against one in a table of 10,000:
// what the store does for one GetValueByPnpid (find the device by its identifier,
// find the key, copy the value), visiting the devices of each table in a shuffled
// order. Target: the large table's lookup at most 1.3 times the small one's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "batch_timing.h"
#include "device_tables.h"
#include "tabulor/device_index.h"

namespace {

constexpr double kScalingTarget = 1.3;

class IndexedTable {
  public:
    explicit IndexedTable(int devices)
        : index_(tabulor::ParseDeviceTable(bench::MakeDeviceTable(devices))) {
        for (int device = 0; device < devices; ++device) {
            identifiers_.push_back(bench::DeviceIdentifier(device));
        }
        std::shuffle(identifiers_.begin(), identifiers_.end(), std::mt19937(20240501));
    }

    // The next device's "CaptureFilterName", as the store writes it into a buffer.
    bool LookUpNext(char* buffer) {
        const std::string& identifier = identifiers_[next_];
        next_ = next_ + 1 == identifiers_.size() ? 0 : next_ + 1;
        const tabulor::Device* device = index_.FindByPnpid(identifier);
        if (device == nullptr) return false;
        const auto found = device->values.find(std::string_view("CaptureFilterName"));
        if (found == device->values.end()) return false;
        const std::size_t length = std::min<std::size_t>(found->second.size(), 255);
        std::memcpy(buffer, found->second.data(), length);
        buffer[length] = '\0';
        return true;
    }

  private:
    tabulor::DeviceIndex index_;
    std::vector<std::string> identifiers_;
    std::size_t next_ = 0;
};

void StoreLookupScaling(benchmark::State& state) {
    IndexedTable small(10);
    IndexedTable large(10'000);
    char buffer[256];
    std::vector<double> smallNs, largeNs;
    for (auto _ : state) {
        smallNs.push_back(
            bench::NanosecondsPerCall([&] { benchmark::DoNotOptimize(small.LookUpNext(buffer)); }));
        largeNs.push_back(
            bench::NanosecondsPerCall([&] { benchmark::DoNotOptimize(large.LookUpNext(buffer)); }));
    }
    const double ratio = bench::Median(largeNs) / bench::Median(smallNs);
    state.counters["devices_10_ns"] = bench::Median(smallNs);
    state.counters["devices_10000_ns"] = bench::Median(largeNs);
    state.counters["large_per_small"] = ratio;
    state.SetLabel(ratio <= kScalingTarget ? "target met" : "target MISSED");
}

}  // namespace

BENCHMARK(StoreLookupScaling);
