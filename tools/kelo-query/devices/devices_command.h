// SPDX-License-Identifier: MIT
// kelo-query devices: the capture devices connected now, each with the table's
// section for it and, when asked, every answer the library gives for it.
#ifndef KELO_QUERY_DEVICES_COMMAND_H
#define KELO_QUERY_DEVICES_COMMAND_H

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "devices/capture_devices.h"
#include "devices/devices_report.h"
#include "shared/output.h"

namespace kelo::query {

struct DevicesOptions {
    std::optional<std::string> table;  // --table: the store reads it too
    bool answers = false;              // --answers; JSON always carries them
    bool onlyNew = false;              // --new: a section skeleton for each device not in the table
    Format format = Format::Text;
};

// Lists what `enumerate` finds, after pointing the store at the table: the detection
// that runs while devices are enumerated asks the store. No device is a normal
// answer (exit 0); each device passed over gets a note on `err`; devices that cannot
// be listed at all are an error (exit 2).
int RunDevices(const DevicesOptions& options, const std::function<ConnectedDevices()>& enumerate,
               std::ostream& out, std::ostream& err);

}  // namespace kelo::query

#endif  // KELO_QUERY_DEVICES_COMMAND_H
