// SPDX-License-Identifier: MIT
// Device tables for the benchmarks: any number of invented devices, each with the 29
// keys the library reads and a FriendlyName, with values of realistic lengths.
#ifndef KELO_BENCH_DEVICE_TABLES_H
#define KELO_BENCH_DEVICE_TABLES_H

#include <string>
#include <vector>

namespace kelo::bench {

inline constexpr int kKeysPerDevice = 30;

// The device whose "Latency" is a 255-byte value: H264 fields that are all too small
// for 1280x720 but the last. Every other device has the three-entry example.
inline constexpr int kLongLatencyDevice = 1;
std::string LongLatencyValue();

// The keys of every device, in table order.
std::vector<std::string> DeviceKeys();

// The table's text: `devices` sections of kKeysPerDevice entries.
std::string MakeDeviceTable(int devices);

// How a host names device `device` of such a table: an instance ID under its section.
std::string DeviceIdentifier(int device);

// Writes `text` to a file named for `tag` and this process in the temporary directory,
// and returns its path.
std::string WriteTemporaryFile(const std::string& text, const std::string& tag);

}  // namespace kelo::bench

#endif  // KELO_BENCH_DEVICE_TABLES_H
