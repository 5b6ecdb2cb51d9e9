// SPDX-License-Identifier: MIT
#include "devices/capture_devices.h"

namespace kelo::query {

// Maps device kinds and name sources to fixed words, returned as views of string literals that
// never expire.
std::string_view KindName(DeviceKind kind) { return kind == DeviceKind::Video ? "video" : "audio"; }

std::string_view NameSourceName(NameSource source) {
    switch (source) {
        case NameSource::System:
            return "directshow";
        case NameSource::UsbProduct:
            return "usb-product";
        case NameSource::Model:
            return "hwdb-model";
        case NameSource::Kernel:
            return "kernel";
    }
    // Reached only by a value outside the enumeration.
    return "kernel";
}

}  // namespace kelo::query
