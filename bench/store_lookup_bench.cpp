// A stand-in store lookup in a table of 10 devices against one in a table of 10,000,
// measured in one run: what the store does for one GetValueByPnpid (find the device
// by its identifier, find the key, copy the value). Target: the large table's lookup
// at most 1.3 times the small one's. Three ways of asking:
//   one_device: the same device and key every time;
//   host:       every key of one device in turn, then the next device (shuffled), as a
//               host asks its questions about each device it finds;
//   scattered:  every lookup another device (shuffled): each one misses the caches.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "batch_timing.h"
#include "device_table/device_index.h"
#include "device_tables.h"

namespace {

constexpr double kScalingTarget = 1.3;

enum class Pattern { OneDevice, Host, Scattered };

struct Question {
    const std::string* identifier;
    const std::string* key;
};

class IndexedTable {
  public:
    IndexedTable(int devices, Pattern pattern) {
        const device_table::DeviceTable table =
            device_table::ParseDeviceTable(bench::MakeDeviceTable(devices));
        index_ = device_table::DeviceIndex(table);
        for (const device_table::Entry& entry : table.sections.front().entries)
            keys_.push_back(entry.key);
        for (int device = 0; device < devices; ++device) {
            identifiers_.push_back(bench::DeviceIdentifier(device));
        }
        std::shuffle(identifiers_.begin(), identifiers_.end(), std::mt19937(20240501));
        for (const std::string& identifier : identifiers_) {
            if (pattern == Pattern::Host) {
                for (const std::string& key : keys_)
                    questions_.push_back(Question{&identifier, &key});
            } else {
                questions_.push_back(Question{&identifier, &kCaptureFilterName});
            }
            if (pattern == Pattern::OneDevice) break;
        }
    }

    // The next question's value, as the store writes it into a buffer.
    bool LookUpNext(char* buffer) {
        const Question& question = questions_[next_];
        next_ = next_ + 1 == questions_.size() ? 0 : next_ + 1;
        const device_table::Device* device = index_.FindByPnpid(*question.identifier);
        if (device == nullptr) return false;
        const auto found = device->values.find(*question.key);
        if (found == device->values.end()) return false;
        const std::size_t length = std::min<std::size_t>(found->second.size(), 255);
        std::memcpy(buffer, found->second.data(), length);
        buffer[length] = '\0';
        return true;
    }

  private:
    inline static const std::string kCaptureFilterName = "CaptureFilterName";
    device_table::DeviceIndex index_;
    std::vector<std::string> keys_;  // every key of a device, in table order
    std::vector<std::string> identifiers_;
    std::vector<Question> questions_;
    std::size_t next_ = 0;
};

void StoreLookupScaling(benchmark::State& state, Pattern pattern) {
    IndexedTable small(10, pattern);
    IndexedTable large(10'000, pattern);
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
    state.counters["goal_large_per_small"] = kScalingTarget;
    state.SetLabel(ratio <= kScalingTarget ? "at goal" : "above goal");
}

}  // namespace

BENCHMARK_CAPTURE(StoreLookupScaling, one_device, Pattern::OneDevice);
BENCHMARK_CAPTURE(StoreLookupScaling, host, Pattern::Host);
BENCHMARK_CAPTURE(StoreLookupScaling, scattered, Pattern::Scattered);
