// SPDX-License-Identifier: MIT
#include "devices/new_sections.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_set>

#include "shared/export_table.h"
#include "shared/shown_text.h"
#include "text/ascii.h"
#include "text/split.h"

namespace kelo_query {
namespace {

// The device's identifier without its instance part: "USB\VID_F1A0&PID_0101&MI_00".
std::string_view DeviceId(std::string_view id) {
    // The first backslash ends the bus and the second ends the device part. With no second one,
    // find gives npos and substr keeps the rest, so a section name without an instance part comes
    // back whole.
    const std::size_t bus = id.find('\\');
    if (bus == std::string_view::npos) return id;
    return id.substr(0, id.find('\\', bus + 1));
}

std::string_view Bus(std::string_view id) { return id.substr(0, id.find('\\')); }

// The &-separated parts after the bus: "VID_F1A0", "PID_0101", "MI_00".
std::vector<std::string_view> Parts(std::string_view id) {
    const std::string_view device = DeviceId(id);
    const std::size_t bus = device.find('\\');
    // Without a backslash nothing follows the bus, so there are no parts to split.
    if (bus == std::string_view::npos) return {};
    return kelo::SplitView(device.substr(bus + 1), "&");
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           kelo::UpperAscii(text.substr(0, prefix.size())) == kelo::UpperAscii(prefix);
}

// "USB\VID_F1A0&PID_0101" for a USB identifier, in upper case, and its "MI_nn" part.
struct UsbInterface {
    std::string device;
    std::string interface;  // empty: none
};

// Reduces an identifier or a section name to a key that both share: VID_ and PID_ parts in the
// order they stand, upper-cased, with parts such as REV_ dropped. Gives nullopt for another bus.
std::optional<UsbInterface> UsbInterfaceOf(std::string_view id) {
    if (kelo::UpperAscii(Bus(id)) != "USB") return std::nullopt;
    UsbInterface usb{"USB", {}};
    for (const std::string_view part : Parts(id)) {
        if (StartsWithIgnoringCase(part, "VID_") || StartsWithIgnoringCase(part, "PID_"))
            usb.device += "&" + kelo::UpperAscii(part);
        if (StartsWithIgnoringCase(part, "MI_")) usb.interface = kelo::UpperAscii(part);
    }
    return usb;
}

// For each USB device, the interfaces that are connected or have sections.
std::map<std::string, std::set<std::string>> KnownInterfaces(
    const std::vector<CaptureDevice>& devices, const device_table::DeviceTable& table) {
    std::map<std::string, std::set<std::string>> interfaces;
    const auto add = [&](std::string_view id) {
        // Identifiers that are not USB are dropped here. One without an MI_ part adds the empty
        // string, which counts as a member like any other; two identical units add the same
        // interface and count once.
        if (const std::optional<UsbInterface> usb = UsbInterfaceOf(id))
            interfaces[usb->device].insert(usb->interface);
    };
    for (const CaptureDevice& device : devices) {
        if (device.id) add(*device.id);
    }
    for (const device_table::Section& section : table.sections) add(section.name);
    return interfaces;
}

// A UVC device on USB; elsewhere a card, which may have a crossbar.
std::string GuessDeviceType(std::string_view id) {
    return kelo::UpperAscii(Bus(id)) == "USB" ? "UVC" : "General Capture";
}

// Every key but the two the skeleton writes, with the answers the device gets now.
std::vector<KeyDefault> OtherKeys(const std::string& id) {
    Subject subject;
    subject.pnpid = id;
    // A copy held for the whole loop, since its address is handed to AskExport. The list of
    // standard questions must not be empty.
    const LatencyQuestion latency = StandardLatencyQuestions().front();
    std::vector<KeyDefault> keys;
    for (const KnownKey& known : KnownKeys()) {
        if (known.key == "FriendlyName" || known.key == "DeviceType") continue;
        // The reference holds only until the next emplace_back, so it is used within this pass
        // alone.
        KeyDefault& key = keys.emplace_back(KeyDefault{known.key, {}});
        for (const std::string_view name : known.exports) {
            const ExportRow* row = FindExport(name);
            // Exports with no row, or looked up by something other than the identifier, are passed
            // over; a key may end up with no answers.
            if (row == nullptr || row->lookup != Lookup::ByPnpid) continue;
            const bool asksLatency = std::holds_alternative<LatencyExport>(row->function);
            key.answers.push_back(AskExport(subject, *row, asksLatency ? &latency : nullptr));
        }
    }
    return keys;
}

}  // namespace

std::string ConventionalSection(std::string_view id, bool interfacesDiffer) {
    const std::string bus = kelo::UpperAscii(Bus(id));
    // Joins the parts that match a prefix, the first after a backslash and the others after "&".
    // With VID_ and PID_, "USB\VID_F1A0&PID_0101&REV_0100&MI_00\7&1" becomes
    // "USB\VID_F1A0&PID_0101". The bus is upper-cased, but each part keeps its own case.
    const auto kept = [&](std::initializer_list<std::string_view> prefixes) {
        std::string section = bus;
        char separator = '\\';
        for (const std::string_view part : Parts(id)) {
            const bool keep = std::any_of(prefixes.begin(), prefixes.end(), [&](auto prefix) {
                return StartsWithIgnoringCase(part, prefix);
            });
            if (!keep) continue;
            section += separator + std::string(part);
            separator = '&';
        }
        return section;
    };
    if (bus == "USB" && interfacesDiffer) return kept({"VID_", "PID_", "MI_"});
    if (bus == "USB") return kept({"VID_", "PID_"});
    if (bus == "PCI") return kept({"VEN_", "DEV_"});
    return std::string(DeviceId(id));
}

std::string PastedSection(const SectionSkeleton& skeleton, std::string_view guessNote) {
    std::string section = "[" + Printable(skeleton.section) +
                          "]\nFriendlyName = " + Printable(skeleton.friendlyName) + "\n";
    if (!guessNote.empty()) section += "; " + std::string(guessNote) + "\n";
    return section + "DeviceType = " + skeleton.deviceType + "\n";
}

std::vector<SectionSkeleton> NewSections(const std::vector<CaptureDevice>& devices,
                                         const device_table::DeviceTable& table,
                                         const device_table::DeviceIndex& index,
                                         const StandInStore& store) {
    // Built from all devices, including those a section already answers, as they too decide
    // whether MI_ is kept.
    const auto interfaces = KnownInterfaces(devices, table);
    std::vector<SectionSkeleton> skeletons;
    std::unordered_set<std::string> named;
    for (const CaptureDevice& device : devices) {
        if (!device.id || index.FindByPnpid(*device.id)) continue;
        const std::optional<UsbInterface> usb = UsbInterfaceOf(*device.id);
        // at() finds its entry because KnownInterfaces added each device that has an identifier
        // under this same key. With MI_00 and MI_02 connected the set has two members, so both
        // names keep their MI_ part.
        const bool interfacesDiffer =
            usb && !usb->interface.empty() && interfaces.at(usb->device).size() > 1;
        std::string section = ConventionalSection(*device.id, interfacesDiffer);
        // Names are compared in normalised form, so two spellings of one section give one
        // skeleton. This must come before the move below, which takes the string.
        if (!named.insert(device_table::NormalisePnpid(section)).second) continue;
        skeletons.push_back({std::move(section),
                             *device.id,
                             device.kind,
                             device.name,
                             GuessDeviceType(*device.id),
                             {}});
    }
    if (skeletons.empty()) return skeletons;
    // What each key left out gives depends on the keys written (NoCrossbar is read only
    // for a General device): ask with the skeletons pasted in.
    std::string pasted(index.Text());
    // The leading newline keeps a heading off the table's last line when that line has no newline
    // of its own. All skeletons go in together, so the table is replaced once.
    for (const SectionSkeleton& skeleton : skeletons) pasted += "\n" + PastedSection(skeleton);
    // If the table is not replaced, the skeletons are still returned, with otherKeys empty.
    if (!store.ReplaceTable(pasted)) return skeletons;
    // Asked with the connected device's full identifier, not with the section name.
    for (SectionSkeleton& skeleton : skeletons) skeleton.otherKeys = OtherKeys(skeleton.device);
    return skeletons;
}

}  // namespace kelo_query
