// The store's view of a device table: each device's values by key, found by PnP
// identifier (longest matching section prefix) or by friendly name. A lookup costs
// the same however many devices the table holds.
#ifndef KELO_DEVICE_TABLE_DEVICE_INDEX_H
#define KELO_DEVICE_TABLE_DEVICE_INDEX_H

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "device_table/device_table.h"

namespace device_table {

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>{}(text);
    }
};

template <typename Value>
using StringMap = std::unordered_map<std::string, Value, StringHash, std::equal_to<>>;

struct Device {
    std::string section;
    StringMap<std::string> values;  // the first entry of a key wins
};

class DeviceIndex {
  public:
    DeviceIndex() = default;
    explicit DeviceIndex(const DeviceTable& table);

    // The device whose section name is the longest case-insensitive prefix of `pnpid`,
    // given as an instance ID (USB\VID_1234&PID_5678&MI_00\6&...) or as a
    // device-interface path (\\?\usb#vid_1234&pid_5678&mi_00#6&...#{guid}).
    const Device* FindByPnpid(std::string_view pnpid) const;

    // The device whose "FriendlyName" equals `name`, ignoring ASCII case.
    const Device* FindByName(std::string_view name) const;

    std::size_t size() const { return devices_.size(); }

  private:
    std::vector<Device> devices_;
    StringMap<std::size_t> bySection_;         // normalised section name -> device
    StringMap<std::size_t> byFriendlyName_;    // lower-cased name -> device
    std::vector<std::size_t> sectionLengths_;  // distinct, longest first
};

// The instance-ID form of an identifier, lower-cased: the form section names are
// compared in.
std::string NormalisePnpid(std::string_view pnpid);

}  // namespace device_table

#endif  // KELO_DEVICE_TABLE_DEVICE_INDEX_H
