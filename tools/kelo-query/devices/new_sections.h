// SPDX-License-Identifier: MIT
// devices --new: for each connected device that no section answers, the section a
// maintainer would paste into the table for it.
#ifndef KELO_QUERY_NEW_SECTIONS_H
#define KELO_QUERY_NEW_SECTIONS_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device_table/device_index.h"
#include "device_table/device_table.h"
#include "devices/capture_devices.h"
#include "shared/device_answers.h"
#include "shared/store_table.h"

namespace kelo::query {

// A key the skeleton leaves out, and what the exports that read it answer without it.
struct KeyDefault {
    std::string_view key;
    std::vector<Answer> answers;  // each by-PnP-identifier export that reads the key
};

struct SectionSkeleton {
    std::string section;  // the section name, as the table's convention writes one
    std::string device;   // the identifier of the connected device it is made for
    DeviceKind kind = DeviceKind::Video;
    std::optional<std::string> node;  // the device's /dev node, where the system has one
    // The device's name, as it was found, and where it came from; its vendor and model.
    std::string name;
    NameSource nameSource = NameSource::System;
    std::optional<std::string> vendor;
    std::optional<std::string> model;
    // FriendlyName as pasted: the name, where a line of the table holds it as it is, so
    // that a host asking by the device's name finds the section; none where it cannot
    // (no name, a control character, not UTF-8, too long), and `leftOut` says why.
    std::optional<std::string> friendlyName;
    std::optional<std::string> leftOut;
    // What to check about the name, as comments above it: the name's source, an audio
    // input's name in DirectShow, another device or section of the same name, or why it
    // was left out.
    std::vector<std::string> nameNotes;
    std::string deviceType;             // a guess from its kind and bus
    std::vector<KeyDefault> otherKeys;  // in the export table's order
};

// The section name that the table's convention gives `id`, an instance ID: for USB
// USB\VID_xxxx&PID_yyyy, keeping &MI_nn when `interfacesDiffer`; for PCI
// PCI\VEN_xxxx&DEV_yyyy; for another bus, the device's identifier without its
// instance part.
std::string ConventionalSection(std::string_view id, bool interfacesDiffer);

// A skeleton for each of `devices` that no section of `table` answers, once for each
// section name (the first device of a name gives its FriendlyName). A FriendlyName that
// another skeleton, or a section of the table, has too gets a note: the by-name queries
// find only the first. A device's &MI_nn
// is kept when another interface of the same USB device is connected or has a section
// of its own. The defaults are the library's answers for each device once its skeleton
// is pasted into the table as it stands: `store` is handed that table to ask them.
std::vector<SectionSkeleton> NewSections(const std::vector<CaptureDevice>& devices,
                                         const kelo::device_table::DeviceTable& table,
                                         const kelo::device_table::DeviceIndex& index,
                                         const StandInStore& store);

// Why `name` cannot be pasted as a FriendlyName that finds its section: empty, not
// UTF-8, a character that text output escapes (a control character other than TAB), a
// value that the table's reader would read otherwise (blanks around it, a line break)
// or that check calls an error (too long); nullopt when it can.
std::optional<std::string> WhyNameCannotBePasted(std::string_view name);

// The section as it is pasted: its name, the comments on its name (with `comments`),
// FriendlyName where there is one, and DeviceType under a comment that says it is a guess.
std::string PastedSection(const SectionSkeleton& skeleton, bool comments);

}  // namespace kelo::query

#endif  // KELO_QUERY_NEW_SECTIONS_H
