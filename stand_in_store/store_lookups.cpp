// SPDX-License-Identifier: MIT
// The stand-in store's two lookups, answered from the device table. The table is
// taken once per process, at the first lookup (table_source.h), unless a tool
// replaces it; a missing or unreadable one knows no device.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "device_table/device_index.h"
#include "stand_in_store/table_source.h"
#include "store_abi/store_provider.h"

namespace {

bool WriteValue(const std::optional<kelo::device_table::Device>& device, const char* key,
                char* buffer, int size) {
    if (!device) return false;
    const std::optional<std::string_view> value = device->Value(key);
    if (!value) return false;
    const std::size_t length = std::min(value->size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, value->data(), length);
    buffer[length] = '\0';
    return true;
}

bool ArgumentsUsable(const char* device, const char* key, const char* buffer, int size) {
    return device != nullptr && key != nullptr && buffer != nullptr && size >= 1;
}

}  // namespace

namespace kelo::store_abi {

bool GetValueByPnpid(const void*, char* pnpid, const char* key, char* buffer, int size) {
    if (!ArgumentsUsable(pnpid, key, buffer, size)) return false;
    return kelo::stand_in_store::TheTable().Look(
        [&](const kelo::device_table::DeviceIndex& devices) {
            return WriteValue(devices.FindByPnpid(pnpid), key, buffer, size);
        });
}

bool GetValueByName(const void*, char* name, const char* key, char* buffer, int size) {
    if (!ArgumentsUsable(name, key, buffer, size)) return false;
    return kelo::stand_in_store::TheTable().Look(
        [&](const kelo::device_table::DeviceIndex& devices) {
            return WriteValue(devices.FindByName(name), key, buffer, size);
        });
}

}  // namespace kelo::store_abi
