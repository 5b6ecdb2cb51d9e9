// SPDX-License-Identifier: MIT
// The forms of a device's identifier that other tools print, turned into the
// instance-ID form the device table's sections are written in.
#ifndef KELO_QUERY_DEVICE_PATH_H
#define KELO_QUERY_DEVICE_PATH_H

#include <optional>
#include <string>
#include <string_view>

namespace kelo::query {

// A device-interface path, as DirectShow's device lists show it (optionally behind
// "@device_pnp_", and optionally followed by a reference string such as "\global"):
// "\\?\usb#vid_f1a0&pid_0101&mi_00#6&1a2b3c&0&0000#{guid}"
// -> "USB\VID_F1A0&PID_0101&MI_00\6&1A2B3C&0&0000"; nullopt when it is not that form.
std::optional<std::string> InstanceIdFromDevicePath(std::string_view path);

// A USB vendor and product as lsusb prints them: "f1a0:0101" -> "USB\VID_F1A0&PID_0101";
// nullopt unless both are four hexadecimal digits.
std::optional<std::string> InstanceIdFromUsbIds(std::string_view ids);

}  // namespace kelo::query

#endif  // KELO_QUERY_DEVICE_PATH_H
