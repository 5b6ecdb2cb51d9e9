#include "device_table/device_index.h"

#include <algorithm>
#include <functional>

#include "text/ascii.h"

namespace device_table {

using kelo::LowerAscii;

std::string NormalisePnpid(std::string_view pnpid) {
    constexpr std::string_view kInterfacePathPrefix = "\\\\?\\";
    if (pnpid.substr(0, kInterfacePathPrefix.size()) != kInterfacePathPrefix) {
        return LowerAscii(pnpid);
    }
    // \\?\usb#vid_1234&pid_5678#6&1a2b#{interface-class} -> usb\vid_1234&pid_5678\6&1a2b
    pnpid.remove_prefix(kInterfacePathPrefix.size());
    if (const std::size_t tail = pnpid.rfind("#{"); tail != std::string_view::npos) {
        pnpid = pnpid.substr(0, tail);
    }
    std::string normal = LowerAscii(pnpid);
    std::replace(normal.begin(), normal.end(), '#', '\\');
    return normal;
}

DeviceIndex::DeviceIndex(const DeviceTable& table) {
    for (const Section& section : table.sections) {
        const auto [where, added] =
            bySection_.try_emplace(NormalisePnpid(section.name), devices_.size());
        if (!added) continue;  // the first section of a name wins
        Device& device = devices_.emplace_back(Device{section.name, {}});
        for (const Entry& entry : section.entries)
            device.values.try_emplace(entry.key, entry.value);
        sectionLengths_.push_back(where->first.size());
        if (const auto name = device.values.find("FriendlyName"); name != device.values.end()) {
            byFriendlyName_.try_emplace(LowerAscii(name->second), where->second);
        }
    }
    std::sort(sectionLengths_.begin(), sectionLengths_.end(), std::greater<>());
    sectionLengths_.erase(std::unique(sectionLengths_.begin(), sectionLengths_.end()),
                          sectionLengths_.end());
}

const Device* DeviceIndex::FindByPnpid(std::string_view pnpid) const {
    const std::string normal = NormalisePnpid(pnpid);
    for (const std::size_t length : sectionLengths_) {
        if (length > normal.size()) continue;
        const auto found = bySection_.find(std::string_view(normal).substr(0, length));
        if (found != bySection_.end()) return &devices_[found->second];
    }
    return nullptr;
}

const Device* DeviceIndex::FindByName(std::string_view name) const {
    const auto found = byFriendlyName_.find(LowerAscii(name));
    return found == byFriendlyName_.end() ? nullptr : &devices_[found->second];
}

}  // namespace device_table
