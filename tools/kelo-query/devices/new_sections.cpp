// SPDX-License-Identifier: MIT
#include "devices/new_sections.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "shared/export_table.h"
#include "shared/finding.h"
#include "shared/shown_text.h"
#include "shared/table_check.h"
#include "text/ascii.h"
#include "text/split.h"

namespace kelo::query {
namespace {

// The device's identifier without its instance part: "USB\VID_F1A0&PID_0101&MI_00".
std::string_view DeviceId(std::string_view id) {
    const std::size_t bus = id.find('\\');
    if (bus == std::string_view::npos) return id;
    return id.substr(0, id.find('\\', bus + 1));
}

std::string_view Bus(std::string_view id) { return id.substr(0, id.find('\\')); }

// The &-separated parts after the bus: "VID_F1A0", "PID_0101", "MI_00".
std::vector<std::string_view> Parts(std::string_view id) {
    const std::string_view device = DeviceId(id);
    const std::size_t bus = device.find('\\');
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

std::optional<UsbInterface> UsbInterfaceOf(std::string_view id) {
    if (kelo::UpperAscii(Bus(id)) != "USB") return std::nullopt;
    // This text is a map key, never a section name: usb\vid_f1a0&pid_0101&mi_00 becomes
    // USB&VID_F1A0&PID_0101 with the interface MI_00. Upper case lets differently spelled
    // identifiers of one device share a key.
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
    const std::vector<CaptureDevice>& devices, const kelo::device_table::DeviceTable& table) {
    // An identifier without an MI_ part enters the empty string, which counts like an interface: a
    // section USB\VID_F1A0&PID_0101 and a connected USB\VID_F1A0&PID_0101&MI_00 make a set of two.
    std::map<std::string, std::set<std::string>> interfaces;
    const auto add = [&](std::string_view id) {
        if (const std::optional<UsbInterface> usb = UsbInterfaceOf(id))
            interfaces[usb->device].insert(usb->interface);
    };
    for (const CaptureDevice& device : devices) {
        if (device.id) add(*device.id);
    }
    for (const kelo::device_table::Section& section : table.sections) add(section.name);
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
    // front needs a non-empty list. Latency exports are asked this first standard question alone,
    // so each gives one default.
    const LatencyQuestion latency = StandardLatencyQuestions().front();
    std::vector<KeyDefault> keys;
    for (const KnownKey& known : KnownKeys()) {
        if (known.key == "FriendlyName" || known.key == "DeviceType") continue;
        // The reference holds until the next emplace_back, that is, for this pass of the loop. A
        // key that no by-identifier export reads stays in the list with no answers.
        KeyDefault& key = keys.emplace_back(KeyDefault{known.key, {}});
        for (const std::string_view name : known.exports) {
            const ExportRow* row = FindExport(name);
            if (row == nullptr || row->lookup != Lookup::ByPnpid) continue;
            const bool asksLatency = std::holds_alternative<LatencyExport>(row->function);
            key.answers.push_back(AskExport(subject, *row, asksLatency ? &latency : nullptr));
        }
    }
    return keys;
}

std::string Shown(const std::optional<std::string>& text) {
    return text ? Quoted(*text) : std::string("unknown");
}

// Where the name came from, and what to check of it on Windows.
std::string NameSourceNote(const SectionSkeleton& skeleton) {
    switch (skeleton.nameSource) {
        case NameSource::UsbProduct:
            if (skeleton.kind == DeviceKind::Audio) return "FriendlyName: the USB product string";
            return "FriendlyName: the USB product string, which Windows shows as a UVC "
                   "device's name";
        case NameSource::Model:
            return "FriendlyName: the hwdb's model name; the driver may name the device "
                   "otherwise on Windows; check it";
        case NameSource::Kernel:
            return "FriendlyName: the kernel's name for the device; Windows may name it "
                   "otherwise; check it";
        case NameSource::System:
            break;
    }
    return "FriendlyName: the system's name for the device";
}

// The comments on the skeleton's name, and whether it is pasted: `byName` holds the
// names pasted so far, lower-cased as the by-name queries compare them.
void NoteTheName(SectionSkeleton& skeleton, const kelo::device_table::DeviceIndex& index,
                 std::unordered_map<std::string, std::string>& byName) {
    std::vector<std::string>& notes = skeleton.nameNotes;
    if (skeleton.vendor || skeleton.model) {
        notes.push_back("vendor " + Shown(skeleton.vendor) + ", model " + Shown(skeleton.model) +
                        " (udev's hwdb)");
    }
    skeleton.leftOut = WhyNameCannotBePasted(skeleton.name);
    if (skeleton.leftOut) {
        notes.push_back(
            skeleton.name.empty()
                ? "FriendlyName left out: " + *skeleton.leftOut
                : "FriendlyName left out: the device's name " + Quoted(skeleton.name) +
                      " cannot be written so that it finds this section: " + *skeleton.leftOut);
        return;
    }
    skeleton.friendlyName = skeleton.name;
    notes.push_back(NameSourceNote(skeleton));
    if (skeleton.kind == DeviceKind::Audio) {
        notes.push_back(
            "FriendlyName: DirectShow usually names an audio input \"Microphone "
            "(...)\" around the product name; check the name it shows");
    }
    // The table is asked before byName, because its section comes before the pasted ones.
    // Returning here leaves the name out of byName, so a second skeleton with the same name gets
    // this note too, not one about a skeleton.
    if (const std::optional<kelo::device_table::Device> other = index.FindByName(skeleton.name)) {
        notes.push_back("FriendlyName: the table's " + Bracketed(other->Section()) +
                        " has this name too; the by-name queries find only that one");
        return;
    }
    // try_emplace keeps the first holder: if two skeletons are called "Cam" and "CAM", the second
    // one's note names the first one's section, and the first gets no note. FriendlyName is still
    // pasted for both.
    const auto [first, added] =
        byName.try_emplace(kelo::LowerAscii(skeleton.name), skeleton.section);
    if (!added) {
        notes.push_back("FriendlyName: " + Bracketed(first->second) +
                        " above has this name too; the by-name queries find only that one");
    }
}

}  // namespace

std::string ConventionalSection(std::string_view id, bool interfacesDiffer) {
    const std::string bus = kelo::UpperAscii(Bus(id));
    // Keeps the parts that start with one of the prefixes, in the identifier's own order and case;
    // only the bus is upper-cased. With VEN_ and DEV_, pci\VEN_1234&DEV_5678&REV_01\3 gives
    // PCI\VEN_1234&DEV_5678: the first kept part follows a backslash, later ones an ampersand.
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

std::optional<std::string> WhyNameCannotBePasted(std::string_view name) {
    if (name.empty()) return "the device reports no name";
    if (!IsUtf8(name)) return "it is not UTF-8 text, which a table is";
    // A TAB is allowed inside a name, so the text is cut at TABs and just the pieces between them
    // are held against Printable; a piece that comes back changed contains something that had to
    // be escaped.
    for (const std::string_view part : kelo::SplitView(name, "\t")) {
        if (Printable(part) != part)
            return "it holds a control character, or one that reorders or hides text";
    }
    const std::string line = "FriendlyName = " + std::string(name);
    const std::string text = "[USB\\VID_0000]\n" + line + "\n";
    for (const Problem& problem : CheckDeviceTable(text)) {
        if (problem.severity == Severity::Error) return problem.message;
    }
    const kelo::device_table::DeviceTable table = kelo::device_table::ParseDeviceTable(text);
    // The two size tests must come first, since the value is read from element 0 of each vector.
    // They fail when the text parses into more than the one section and entry meant; the last test
    // catches a changed value, such as " Cam" read back as "Cam".
    if (table.sections.size() != 1 || table.sections[0].entries.size() != 1 ||
        table.sections[0].entries[0].value != name) {
        return "the table's reader would not read it as it is (it trims the blanks around "
               "a value)";
    }
    return std::nullopt;
}

std::string PastedSection(const SectionSkeleton& skeleton, bool comments) {
    std::string section = "[" + Printable(skeleton.section) + "]\n";
    if (comments) {
        for (const std::string& note : skeleton.nameNotes) section += "; " + note + "\n";
    }
    // The name goes in unescaped: WhyNameCannotBePasted has already found that the table reads it
    // back unchanged, and escaping could turn it into a different name.
    if (skeleton.friendlyName) section += "FriendlyName = " + *skeleton.friendlyName + "\n";
    if (comments) section += "; DeviceType: a guess from the device's bus; check it\n";
    return section + "DeviceType = " + skeleton.deviceType + "\n";
}

std::vector<SectionSkeleton> NewSections(const std::vector<CaptureDevice>& devices,
                                         const kelo::device_table::DeviceTable& table,
                                         const kelo::device_table::DeviceIndex& index,
                                         const StandInStore& store) {
    // Built from all devices, answered ones too, so that an interface which already has its
    // section still makes an unanswered sibling keep its &MI_nn.
    const auto interfaces = KnownInterfaces(devices, table);
    std::vector<SectionSkeleton> skeletons;
    std::unordered_set<std::string> named;
    std::unordered_map<std::string, std::string> byName;  // lower-cased name -> first section
    for (const CaptureDevice& device : devices) {
        if (!device.id || index.FindByPnpid(*device.id)) continue;
        const std::optional<UsbInterface> usb = UsbInterfaceOf(*device.id);
        // at cannot throw, because KnownInterfaces entered this same identifier under the same
        // key. With MI_00 and MI_02 connected the set has two members and each interface gets its
        // own section; MI_00 alone, with no section for the device, gives one member and a name
        // without MI_.
        const bool interfacesDiffer =
            usb && !usb->interface.empty() && interfaces.at(usb->device).size() > 1;
        std::string section = ConventionalSection(*device.id, interfacesDiffer);
        // Two devices of the same model give the same section, so the second is dropped before its
        // name is noted and the first one names the section. The normalised form serves the
        // comparison; the skeleton keeps the section as built.
        if (!named.insert(kelo::device_table::NormalisePnpid(section)).second) continue;
        SectionSkeleton& skeleton = skeletons.emplace_back();
        skeleton.section = std::move(section);
        skeleton.device = *device.id;
        skeleton.kind = device.kind;
        skeleton.node = device.node;
        skeleton.name = device.name;
        skeleton.nameSource = device.nameSource;
        skeleton.vendor = device.vendor;
        skeleton.model = device.model;
        skeleton.deviceType = GuessDeviceType(*device.id);
        // Reads the section, name, source, kind, vendor and model filled in above, so it comes
        // last. byName carries over between devices, so their order decides which of two equal
        // names is the first.
        NoteTheName(skeleton, index, byName);
    }
    if (skeletons.empty()) return skeletons;
    // What each key left out gives depends on the keys written (NoCrossbar is read only
    // for a General device): ask with the skeletons pasted in.
    std::string pasted(index.Text());
    // The newline in front keeps the section header from being joined to a last table line that
    // has no line end. All skeletons go in together, so one replacement serves every question
    // below.
    for (const SectionSkeleton& skeleton : skeletons)
        pasted += "\n" + PastedSection(skeleton, false);
    // When the table cannot be replaced the skeletons are still returned, with otherKeys empty,
    // and the report prints the sections without defaults.
    if (!store.ReplaceTable(pasted)) return skeletons;
    // Must follow ReplaceTable, since the answers would otherwise come from a table without these
    // sections. The question uses the connected device's full identifier, not the section name.
    for (SectionSkeleton& skeleton : skeletons) skeleton.otherKeys = OtherKeys(skeleton.device);
    return skeletons;
}

}  // namespace kelo::query
