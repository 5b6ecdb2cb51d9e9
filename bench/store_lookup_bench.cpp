// SPDX-License-Identifier: MIT
// What the stand-in store does for one GetValueByPnpid (find the device by its
// identifier, find the key, copy the value), measured in one run against its
// yardsticks. Three ways of asking:
//   one_device: the same device and key every time (the hot lookup);
//   host:       every key of one device in turn, then the next device (shuffled), as a
//               host asks its questions about each device it finds;
//   scattered:  every lookup another device (shuffled): each one misses the caches.
//
// StoreLookupScaling: each pattern on 10 and on 10,000 devices, beside the hot lookup
// at 10 devices and one make_shared and release. Goals: 10,000 devices at most 1.3
// times 10 devices in the same pattern; the hot lookup at most 3.5 times make_shared
// and release; a scattered lookup at 10,000 devices at most 4 times the hot lookup.
//
// StoreLookupBySize: each pattern at 10 to 10,000 devices, for the chart of lookup
// cost against table size (scripts/bench.sh).
//
// DistinctSectionLengths: an identifier of 8,000 bytes that matches none of 8,000
// sections of 8,000 distinct name lengths, against the same identifier and a table of
// one of those sections. Goal: at most 20 times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "batch_timing.h"
#include "device_table/device_index.h"
#include "device_tables.h"
#include "irreducible_frame.h"

namespace {

constexpr double kScalingTarget = 1.3;
constexpr double kHotTarget = 3.5;
constexpr double kScatteredTarget = 4;
constexpr double kDistinctLengthsTarget = 20;

enum class Pattern { OneDevice, Host, Scattered };

struct Question {
    const std::string* identifier;
    const std::string* key;
};

// The store's copy of a value into the caller's buffer.
bool CopyValue(const kelo::device_table::DeviceIndex& index, const std::string& identifier,
               const std::string& key, char* buffer) {
    const auto device = index.FindByPnpid(identifier);
    if (!device) return false;
    const auto value = device->Value(key);
    if (!value) return false;
    const std::size_t length = std::min<std::size_t>(value->size(), 255);
    std::memcpy(buffer, value->data(), length);
    buffer[length] = '\0';
    return true;
}

class IndexedTable {
  public:
    IndexedTable(int devices, Pattern pattern) : index_(kelo::bench::MakeDeviceTable(devices)) {
        keys_ = kelo::bench::DeviceKeys();
        for (int device = 0; device < devices; ++device) {
            identifiers_.push_back(kelo::bench::DeviceIdentifier(device));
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
        return CopyValue(index_, *question.identifier, *question.key, buffer);
    }

  private:
    inline static const std::string kCaptureFilterName = "CaptureFilterName";
    kelo::device_table::DeviceIndex index_;
    std::vector<std::string> keys_;  // every key of a device, in table order
    std::vector<std::string> identifiers_;
    std::vector<Question> questions_;
    std::size_t next_ = 0;
};

void StoreLookupScaling(benchmark::State& state, Pattern pattern) {
    IndexedTable small(10, pattern);
    IndexedTable large(10'000, pattern);
    IndexedTable hot(10, Pattern::OneDevice);
    char buffer[256];
    std::vector<double> smallNs, largeNs, hotNs, frameNs;
    for (auto _ : state) {
        smallNs.push_back(kelo::bench::NanosecondsPerCall(
            [&] { benchmark::DoNotOptimize(small.LookUpNext(buffer)); }));
        largeNs.push_back(kelo::bench::NanosecondsPerCall(
            [&] { benchmark::DoNotOptimize(large.LookUpNext(buffer)); }));
        hotNs.push_back(kelo::bench::NanosecondsPerCall(
            [&] { benchmark::DoNotOptimize(hot.LookUpNext(buffer)); }));
        frameNs.push_back(kelo::bench::NanosecondsPerCall(kelo::bench::MakeAndRelease));
    }
    const double hotLookup = kelo::bench::Median(hotNs);
    state.counters["devices_10_ns"] = kelo::bench::Median(smallNs);
    state.counters["devices_10000_ns"] = kelo::bench::Median(largeNs);
    state.counters["large_per_small"] = kelo::bench::Median(largeNs) / kelo::bench::Median(smallNs);
    state.counters["goal_large_per_small"] = kScalingTarget;
    state.counters["hot_10_ns"] = hotLookup;
    state.counters["make_shared_ns"] = kelo::bench::Median(frameNs);
    state.counters["hot_per_make_shared"] = hotLookup / kelo::bench::Median(frameNs);
    state.counters["large_per_hot"] = kelo::bench::Median(largeNs) / hotLookup;
    if (pattern == Pattern::OneDevice) {
        const bool met = hotLookup / kelo::bench::Median(frameNs) <= kHotTarget;
        state.counters["goal_hot_per_make_shared"] = kHotTarget;
        state.SetLabel(met ? "hot lookup at goal" : "hot lookup above goal");
    } else if (pattern == Pattern::Scattered) {
        const bool met = kelo::bench::Median(largeNs) / hotLookup <= kScatteredTarget;
        state.counters["goal_large_per_hot"] = kScatteredTarget;
        state.SetLabel(met ? "scattered lookup at goal" : "scattered lookup above goal");
    }
}

void StoreLookupBySize(benchmark::State& state, Pattern pattern) {
    IndexedTable table(static_cast<int>(state.range(0)), pattern);
    char buffer[256];
    for (auto _ : state) benchmark::DoNotOptimize(table.LookUpNext(buffer));
    state.counters["devices"] = static_cast<double>(state.range(0));
}

// Sections "USB\AAA...AZ" of every length from 6 to 8,005 bytes: none is a prefix of
// the identifier "USB\AAA...A" of 8,000 bytes.
std::string SectionOfLength(std::size_t length) {
    return "USB\\" + std::string(length - 5, 'A') + "Z";
}

void DistinctSectionLengths(benchmark::State& state) {
    constexpr std::size_t kSections = 8'000;
    constexpr std::size_t kIdentifier = 8'000;
    std::string many;
    for (std::size_t section = 0; section < kSections; ++section) {
        many += "[" + SectionOfLength(section + 6) + "]\nKey=value\n";
    }
    // The one section as long as the identifier: both tables hash all of it.
    const kelo::device_table::DeviceIndex manyLengths(std::move(many));
    const kelo::device_table::DeviceIndex oneSection("[" + SectionOfLength(kIdentifier) +
                                                     "]\nKey=value\n");
    const std::string identifier = "USB\\" + std::string(kIdentifier - 4, 'A');
    const std::string key = "Key";
    char buffer[256];
    std::vector<double> manyNs, oneNs;
    for (auto _ : state) {
        oneNs.push_back(kelo::bench::NanosecondsPerCall(
            [&] { benchmark::DoNotOptimize(CopyValue(oneSection, identifier, key, buffer)); }));
        manyNs.push_back(kelo::bench::NanosecondsPerCall(
            [&] { benchmark::DoNotOptimize(CopyValue(manyLengths, identifier, key, buffer)); }));
    }
    const double ratio = kelo::bench::Median(manyNs) / kelo::bench::Median(oneNs);
    state.counters["one_section_ns"] = kelo::bench::Median(oneNs);
    state.counters["lengths_8000_ns"] = kelo::bench::Median(manyNs);
    state.counters["lengths_per_one"] = ratio;
    state.counters["goal_lengths_per_one"] = kDistinctLengthsTarget;
    state.SetLabel(ratio <= kDistinctLengthsTarget ? "at goal" : "above goal");
}

}  // namespace

BENCHMARK_CAPTURE(StoreLookupScaling, one_device, Pattern::OneDevice);
BENCHMARK_CAPTURE(StoreLookupScaling, host, Pattern::Host);
BENCHMARK_CAPTURE(StoreLookupScaling, scattered, Pattern::Scattered);
BENCHMARK_CAPTURE(StoreLookupBySize, hot, Pattern::OneDevice)
    ->RangeMultiplier(10)
    ->Range(10, 10'000);
BENCHMARK_CAPTURE(StoreLookupBySize, host, Pattern::Host)->RangeMultiplier(10)->Range(10, 10'000);
BENCHMARK_CAPTURE(StoreLookupBySize, scattered, Pattern::Scattered)
    ->RangeMultiplier(10)
    ->Range(10, 10'000);
BENCHMARK(DistinctSectionLengths);
