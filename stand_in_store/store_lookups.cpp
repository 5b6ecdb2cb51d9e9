// SPDX-License-Identifier: MIT
// The stand-in store's two lookups, answered from the device table. The table is
// taken once per process, on first use (table_source.h), unless a tool replaces it; a
// missing or unreadable one knows no device.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "device_table/device_index.h"
#include "stand_in_store/table_source.h"
#include "store_abi/store_provider.h"

namespace {

device_table::DeviceIndex ReadDevices() {
    std::string bytes;
    if (!stand_in_store::TakeTableBytes(bytes)) return device_table::DeviceIndex();
    return device_table::DeviceIndex(std::move(bytes));
}

// The index, made by the first lookup and freed when the store library is unloaded.
// A function-local static would be simpler, but its guard makes the runtime take a
// thread-local slot that it never gives back, so that each load of the DLL would cost
// the host process one of its TLS indexes. An object at namespace scope is made as the
// library is loaded, with no guard.
class LoadedTable {
  public:
    LoadedTable() = default;
    LoadedTable(const LoadedTable&) = delete;
    LoadedTable& operator=(const LoadedTable&) = delete;

    const device_table::DeviceIndex& Devices() {
        if (const auto* devices = devices_.load(std::memory_order_acquire)) return *devices;
        const std::lock_guard<std::mutex> hold(lock_);
        if (!owned_) {
            owned_ = std::make_unique<const device_table::DeviceIndex>(ReadDevices());
            devices_.store(owned_.get(), std::memory_order_release);
        }
        return *owned_;
    }

    // A lookup on another thread may still read the index before, so it is kept.
    void Replace(device_table::DeviceIndex devices) {
        auto replacement = std::make_unique<const device_table::DeviceIndex>(std::move(devices));
        const std::lock_guard<std::mutex> hold(lock_);
        stand_in_store::MarkTableTaken();  // after lock_, as the first lookup takes them
        if (owned_) replaced_.push_back(std::move(owned_));
        owned_ = std::move(replacement);
        devices_.store(owned_.get(), std::memory_order_release);
    }

  private:
    std::mutex lock_;
    std::unique_ptr<const device_table::DeviceIndex> owned_;
    std::vector<std::unique_ptr<const device_table::DeviceIndex>> replaced_;
    std::atomic<const device_table::DeviceIndex*> devices_{nullptr};
};

LoadedTable loaded;

const device_table::DeviceIndex& LoadedDevices() { return loaded.Devices(); }

bool WriteValue(const std::optional<device_table::Device>& device, const char* key, char* buffer,
                int size) {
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

std::string_view stand_in_store::TakenTable() { return LoadedDevices().Text(); }

void stand_in_store::ReplaceTable(std::string bytes) {
    loaded.Replace(device_table::DeviceIndex(std::move(bytes)));
}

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
