// Device tables for the benchmarks: any number of invented devices, each with the 29
// keys the library reads and a FriendlyName, with values of realistic lengths.
#ifndef KELO_BENCH_DEVICE_TABLES_H
#define KELO_BENCH_DEVICE_TABLES_H

#include <string>

namespace bench {

inline constexpr int kKeysPerDevice = 30;

// The table's text: `devices` sections of kKeysPerDevice entries.
std::string MakeDeviceTable(int devices);

// How a host names device `device` of such a table: an instance ID under its section.
std::string DeviceIdentifier(int device);

// Writes `text` to a file named for `tag` and this process in the temporary directory,
// and returns its path.
std::string WriteTemporaryFile(const std::string& text, const std::string& tag);

}  // namespace bench

#endif  // KELO_BENCH_DEVICE_TABLES_H
