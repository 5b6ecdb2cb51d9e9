// SPDX-License-Identifier: MIT
#include "devices/capture_devices.h"

namespace kelo_query {

std::string_view KindName(DeviceKind kind) { return kind == DeviceKind::Video ? "video" : "audio"; }

}  // namespace kelo_query
