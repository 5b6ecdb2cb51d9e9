// SPDX-License-Identifier: MIT
// devices --new: for each connected device that no section answers, the section a
// maintainer would paste into the table for it.
#ifndef KELO_QUERY_NEW_SECTIONS_H
#define KELO_QUERY_NEW_SECTIONS_H

#include <string>
#include <string_view>
#include <vector>

#include "device_table/device_index.h"
#include "device_table/device_table.h"
#include "devices/capture_devices.h"
#include "shared/device_answers.h"
#include "shared/store_table.h"

namespace kelo_query {

// A key the skeleton leaves out, and what the exports that read it answer without it.
struct KeyDefault {
    std::string_view key;
    std::vector<Answer> answers;  // each by-PnP-identifier export that reads the key
};

struct SectionSkeleton {
    std::string section;  // the section name, as the table's convention writes one
    std::string device;   // the identifier of the connected device it is made for
    DeviceKind kind = DeviceKind::Video;
    std::string friendlyName;           // the device's own name
    std::string deviceType;             // a guess from its kind and bus
    std::vector<KeyDefault> otherKeys;  // in the export table's order
};

// The section name that the table's convention gives `id`, an instance ID: for USB
// USB\VID_xxxx&PID_yyyy, keeping &MI_nn when `interfacesDiffer`; for PCI
// PCI\VEN_xxxx&DEV_yyyy; for another bus, the device's identifier without its
// instance part.
std::string ConventionalSection(std::string_view id, bool interfacesDiffer);

// A skeleton for each of `devices` that no section of `table` answers, once for each
// section name (the first device of a name gives its FriendlyName). A device's &MI_nn
// is kept when another interface of the same USB device is connected or has a section
// of its own. The defaults are the library's answers for each device once its skeleton
// is pasted into the table as it stands: `store` is handed that table to ask them.
std::vector<SectionSkeleton> NewSections(const std::vector<CaptureDevice>& devices,
                                         const device_table::DeviceTable& table,
                                         const device_table::DeviceIndex& index,
                                         const StandInStore& store);

// The section as it is pasted: its name, FriendlyName and DeviceType, escaped as text
// output shows a system's bytes; with `guessNote`, a comment above DeviceType.
std::string PastedSection(const SectionSkeleton& skeleton, std::string_view guessNote = {});

}  // namespace kelo_query

#endif  // KELO_QUERY_NEW_SECTIONS_H
