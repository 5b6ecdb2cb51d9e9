// SPDX-License-Identifier: MIT
// What udev knows of the devices beside sysfs: the hardware database (hwdb), which
// names the vendor and model of a USB or PCI ID as lsusb and lspci show them, and the
// record udev keeps of each device (its properties, ID_V4L_CAPABILITIES among them).
#ifndef KELO_QUERY_DEVICES_UDEV_DATA_H
#define KELO_QUERY_DEVICES_UDEV_DATA_H

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace kelo::query {

// Properties by name: ID_VENDOR_FROM_DATABASE=..., ID_V4L_CAPABILITIES=:capture:.
using UdevProperties = std::map<std::string, std::string, std::less<>>;

class UdevData {
  public:
    virtual ~UdevData() = default;
    // The hwdb's properties for a modalias ("usb:v1D6Bp0002"); none when it knows
    // nothing of it, or there is no hwdb.
    virtual UdevProperties Hardware(const std::string& modalias) = 0;
    // udev's record of the device whose folder is `path`; nullopt when udev keeps none.
    virtual std::optional<UdevProperties> Record(const std::filesystem::path& path) = 0;
};

// sysfs alone: no hwdb and no records.
class NoUdevData final : public UdevData {
  public:
    UdevProperties Hardware(const std::string&) override { return {}; }
    std::optional<UdevProperties> Record(const std::filesystem::path&) override {
        return std::nullopt;
    }
};

// The machine's udev, through libudev: its hwdb, and with `records` its records of the
// devices under /sys (a tree elsewhere has none). `hardwareDatabase` tells whether a
// hwdb.bin was found.
std::unique_ptr<UdevData> SystemUdevData(bool records, bool& hardwareDatabase);

}  // namespace kelo::query

#endif  // KELO_QUERY_DEVICES_UDEV_DATA_H
