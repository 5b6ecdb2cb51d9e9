// SPDX-License-Identifier: MIT
// What devices prints: a row per connected device with the section that answers for
// it, and each device's answers.
#ifndef KELO_QUERY_DEVICES_REPORT_H
#define KELO_QUERY_DEVICES_REPORT_H

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "devices/capture_devices.h"
#include "shared/device_answers.h"
#include "shared/output.h"

namespace kelo::query {

// One connected device, the section that answers for it, and its answers.
struct DeviceReport {
    CaptureDevice device;
    std::optional<std::string> section;  // none: not in the table, or the table not known
    std::vector<Answer> answers;
};

struct DevicesReport {
    std::optional<std::string> table;  // the table's path, when known
    std::vector<DeviceReport> devices;
    bool showAnswers = false;  // text: each device's answers after the table of devices
};

// A row per device: identifier, name, kind, section, and the detection where it ran.
// JSON: an array of objects; each has its answers.
void PrintDevices(std::ostream& out, const DevicesReport& report, Format format);

}  // namespace kelo::query

#endif  // KELO_QUERY_DEVICES_REPORT_H
