// SPDX-License-Identifier: MIT
#include "devices/udev_data.h"

#include <libudev.h>

namespace kelo::query {
namespace {

struct UdevUnref {
    void operator()(udev* context) const { udev_unref(context); }
};
struct HwdbUnref {
    void operator()(udev_hwdb* hwdb) const { udev_hwdb_unref(hwdb); }
};
struct DeviceUnref {
    void operator()(udev_device* device) const { udev_device_unref(device); }
};

UdevProperties PropertiesOf(udev_list_entry* first) {
    UdevProperties properties;
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, first) {
        const char* name = udev_list_entry_get_name(entry);
        const char* value = udev_list_entry_get_value(entry);
        if (name != nullptr) properties.insert_or_assign(name, value != nullptr ? value : "");
    }
    return properties;
}

class Libudev final : public UdevData {
  public:
    Libudev(std::unique_ptr<udev, UdevUnref> context, bool records)
        : context_(std::move(context)), records_(records) {
        if (context_) hwdb_.reset(udev_hwdb_new(context_.get()));
    }

    bool HasHardwareDatabase() const { return hwdb_ != nullptr; }

    UdevProperties Hardware(const std::string& modalias) override {
        if (!hwdb_) return {};
        return PropertiesOf(udev_hwdb_get_properties_list_entry(hwdb_.get(), modalias.c_str(), 0));
    }

    std::optional<UdevProperties> Record(const std::filesystem::path& path) override {
        if (!records_ || !context_) return std::nullopt;
        const std::unique_ptr<udev_device, DeviceUnref> device(
            udev_device_new_from_syspath(context_.get(), path.c_str()));
        // A device udev has not handled yet has only what the kernel's uevent file
        // says, without the properties that udev adds (ID_V4L_CAPABILITIES).
        if (!device) return std::nullopt;
        return PropertiesOf(udev_device_get_properties_list_entry(device.get()));
    }

  private:
    std::unique_ptr<udev, UdevUnref> context_;
    std::unique_ptr<udev_hwdb, HwdbUnref> hwdb_;
    bool records_;
};

}  // namespace

std::unique_ptr<UdevData> SystemUdevData(bool records, bool& hardwareDatabase) {
    auto data = std::make_unique<Libudev>(std::unique_ptr<udev, UdevUnref>(udev_new()), records);
    hardwareDatabase = data->HasHardwareDatabase();
    return data;
}

}  // namespace kelo::query
