// The stand-in store's two lookups, answered from the device table. The table is
// read once per process, on first use; a missing or unreadable one knows no device.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "store_abi/store_provider.h"
#include "tabulor/device_index.h"
#include "tabulor/table_location.h"

namespace {

// Both lookups share this static; its initialisation is thread-safe and runs once, so a failed
// read leaves the index empty until the process ends, even if the file appears later.
const tabulor::DeviceIndex& LoadedDevices() {
    static const tabulor::DeviceIndex devices = [] {
        tabulor::DeviceTable table;
        std::string error;
        const std::string path = tabulor::DeviceTablePath();
        if (path.empty() || !tabulor::ReadDeviceTableFile(path, table, error))
            return tabulor::DeviceIndex();
        return tabulor::DeviceIndex(table);
    }();
    return devices;
}

bool WriteValue(const tabulor::Device* device, const char* key, char* buffer, int size) {
    if (device == nullptr) return false;
    const auto found = device->values.find(std::string_view(key));
    if (found == device->values.end()) return false;
    // Needs size >= 1, which ArgumentsUsable ensures: at 0, size - 1 would turn into a huge
    // length. A longer value is cut and still counts as found: "TRUE" with size 4 gives "TRU" and
    // a NUL.
    const std::size_t length = std::min(found->second.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, found->second.data(), length);
    buffer[length] = '\0';
    return true;
}

// Runs before LoadedDevices, so an unusable call never triggers the table read, and before
// WriteValue makes a string_view of the key, which must not be null.
bool ArgumentsUsable(const char* device, const char* key, const char* buffer, int size) {
    return device != nullptr && key != nullptr && buffer != nullptr && size >= 1;
}

}  // namespace

namespace store_abi {

bool GetValueByPnpid(const void*, char* pnpid, const char* key, char* buffer, int size) {
    if (!ArgumentsUsable(pnpid, key, buffer, size)) return false;
    return WriteValue(LoadedDevices().FindByPnpid(pnpid), key, buffer, size);
}

bool GetValueByName(const void*, char* name, const char* key, char* buffer, int size) {
    if (!ArgumentsUsable(name, key, buffer, size)) return false;
    return WriteValue(LoadedDevices().FindByName(name), key, buffer, size);
}

}  // namespace store_abi
