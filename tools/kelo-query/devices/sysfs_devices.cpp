// SPDX-License-Identifier: MIT
#include "devices/sysfs_devices.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <system_error>

#include "text/ascii.h"

namespace kelo_query {
namespace {

namespace fs = std::filesystem;

// A sysfs attribute is at most a page long; anything longer is no attribute.
constexpr std::size_t kAttributeLimit = 4096;

bool Exists(const fs::path& path) {
    std::error_code code;
    return fs::exists(path, code);
}

// Reads the attributes that one device's name and identifier are made of. The first
// one missing or malformed is kept as the problem; reads after it answer empty or 0.
class Attributes {
  public:
    // The attribute's text without the blanks and the newline around it.
    std::string Text(const fs::path& directory, const char* name) {
        if (problem_) return {};
        const fs::path file = directory / name;
        std::error_code code;
        std::ifstream in;
        if (fs::is_regular_file(file, code)) in.open(file, std::ios::binary);
        if (!in.is_open()) {
            Fail(file, "is missing");
            return {};
        }
        std::string text(kAttributeLimit + 1, '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<std::size_t>(in.gcount()));
        if (text.size() > kAttributeLimit) {
            Fail(file, "is too long");
            return {};
        }
        return std::string(kelo::TrimAsciiBlanks(text));
    }

    // A number in `base` (16 allows a "0x" before the digits), at most `limit`.
    unsigned Number(const fs::path& directory, const char* name, int base, unsigned limit) {
        const std::string attribute = Text(directory, name);
        if (problem_) return 0;
        std::string_view text = attribute;
        if (base == 16 && (text.starts_with("0x") || text.starts_with("0X"))) text.remove_prefix(2);
        unsigned number = 0;
        const auto [end, failure] =
            std::from_chars(text.data(), text.data() + text.size(), number, base);
        if (text.empty() || failure != std::errc() || end != text.data() + text.size() ||
            number > limit) {
            Fail(directory / name, base == 16 ? "is not a hexadecimal number in range"
                                              : "is not a decimal number in range");
            return 0;
        }
        return number;
    }

    const std::optional<std::string>& Problem() const { return problem_; }

  private:
    void Fail(const fs::path& file, const char* why) {
        if (!problem_) problem_ = file.string() + " " + why;
    }

    std::optional<std::string> problem_;
};

enum class Bus { Usb, Pci };

// The hardware a node belongs to: its USB device and the interface the node hangs
// off, or its PCI function.
struct Parent {
    Bus bus;
    fs::path device;
    fs::path interface;  // USB only; empty when the node sits on the device itself
};

// The nearest USB device or PCI function above `node`, a canonical path; nullopt for
// a virtual or platform device.
std::optional<Parent> FindParent(const fs::path& node, const fs::path& root) {
    fs::path below;
    for (fs::path directory = node.parent_path();; directory = directory.parent_path()) {
        if (Exists(directory / "idVendor")) return Parent{Bus::Usb, directory, below};
        if (Exists(directory / "vendor") && Exists(directory / "subsystem_vendor"))
            return Parent{Bus::Pci, directory, {}};
        if (directory == root || directory == directory.parent_path()) return std::nullopt;
        below = directory;
    }
}

// Windows gives each interface of a composite device a node of its own, named &MI_xx.
bool IsComposite(unsigned interfaces, unsigned configurations, unsigned deviceClass,
                 unsigned subClass, unsigned protocol) {
    const bool associated = deviceClass == 0xEF && subClass == 0x02 && protocol == 0x01;
    return interfaces > 1 && configurations == 1 && (deviceClass == 0x00 || associated);
}

std::string UsbId(const Parent& parent, Attributes& read) {
    const fs::path& device = parent.device;
    const unsigned vendor = read.Number(device, "idVendor", 16, 0xFFFF);
    const unsigned product = read.Number(device, "idProduct", 16, 0xFFFF);
    const unsigned interfaces = read.Number(device, "bNumInterfaces", 10, 0xFF);
    const unsigned configurations = read.Number(device, "bNumConfigurations", 10, 0xFF);
    const unsigned deviceClass = read.Number(device, "bDeviceClass", 16, 0xFF);
    const unsigned subClass = read.Number(device, "bDeviceSubClass", 16, 0xFF);
    const unsigned protocol = read.Number(device, "bDeviceProtocol", 16, 0xFF);
    char id[64];
    std::snprintf(id, sizeof id, "USB\\VID_%04X&PID_%04X", vendor, product);
    if (!IsComposite(interfaces, configurations, deviceClass, subClass, protocol)) return id;
    const unsigned number = read.Number(parent.interface, "bInterfaceNumber", 16, 0xFF);
    char interface[16];
    std::snprintf(interface, sizeof interface, "&MI_%02X", number);
    return std::string(id) + interface;
}

std::string PciId(const Parent& parent, Attributes& read) {
    const fs::path& device = parent.device;
    const unsigned vendor = read.Number(device, "vendor", 16, 0xFFFF);
    const unsigned id = read.Number(device, "device", 16, 0xFFFF);
    const unsigned subsystemVendor = read.Number(device, "subsystem_vendor", 16, 0xFFFF);
    const unsigned subsystemDevice = read.Number(device, "subsystem_device", 16, 0xFFFF);
    const unsigned revision = read.Number(device, "revision", 16, 0xFF);
    char text[80];
    std::snprintf(text, sizeof text, "PCI\\VEN_%04X&DEV_%04X&SUBSYS_%04X%04X&REV_%02X", vendor, id,
                  subsystemDevice, subsystemVendor, revision);
    return text;
}

std::string IdOf(const Parent& parent, Attributes& read) {
    return parent.bus == Bus::Usb ? UsbId(parent, read) : PciId(parent, read);
}

// The number after `prefix` in an entry's name ("video12" -> 12); nullopt otherwise.
std::optional<unsigned> NumberAfter(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix) || name.size() == prefix.size()) return std::nullopt;
    name.remove_prefix(prefix.size());
    unsigned number = 0;
    const auto [end, failure] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (failure != std::errc() || end != name.data() + name.size()) return std::nullopt;
    return number;
}

struct ClassEntry {
    unsigned number;
    std::string name;  // "video0", "card1"
    fs::path path;     // canonical: where the node sits in the device tree
};

// The entries of root/class/<name> named <prefix><number>, in number order.
std::vector<ClassEntry> ClassEntries(const fs::path& root, const char* className,
                                     std::string_view prefix) {
    std::vector<ClassEntry> entries;
    std::error_code code;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(root / "class" / className, code)) {
        const std::string name = entry.path().filename().string();
        const std::optional<unsigned> number = NumberAfter(name, prefix);
        if (!number) continue;
        fs::path path = fs::canonical(entry.path(), code);
        if (code) continue;
        entries.push_back({*number, name, std::move(path)});
    }
    std::sort(entries.begin(), entries.end(),
              [](const ClassEntry& a, const ClassEntry& b) { return a.number < b.number; });
    return entries;
}

void AddVideoDevices(const fs::path& root, ConnectedDevices& found) {
    struct Chosen {
        unsigned index;
        unsigned number;
        CaptureDevice device;
    };
    // The device directory that holds the node's video4linux folder -> its node.
    std::map<fs::path, Chosen> byDevice;
    for (const ClassEntry& node : ClassEntries(root, "video4linux", "video")) {
        const std::optional<Parent> parent = FindParent(node.path, root);
        if (!parent) continue;
        Attributes read;
        const unsigned index = read.Number(node.path, "index", 10, 0xFFFF);
        CaptureDevice device{std::nullopt, read.Text(node.path, "name"), DeviceKind::Video, {}};
        device.id = IdOf(*parent, read);
        if (read.Problem()) {
            found.notes.push_back("skipped " + node.name + ": " + *read.Problem());
            continue;
        }
        const fs::path owner = node.path.parent_path().parent_path();
        const auto held = byDevice.find(owner);
        if (held == byDevice.end() || index < held->second.index)
            byDevice.insert_or_assign(owner, Chosen{index, node.number, std::move(device)});
    }
    std::vector<Chosen> chosen;
    for (auto& [owner, node] : byDevice) chosen.push_back(std::move(node));
    std::sort(chosen.begin(), chosen.end(),
              [](const Chosen& a, const Chosen& b) { return a.number < b.number; });
    for (Chosen& node : chosen) found.devices.push_back(std::move(node.device));
}

// Whether `directory` holds a capture PCM of card `card`: pcmC<card>D<n>c.
bool HoldsCapturePcm(const fs::path& directory, unsigned card) {
    const std::string prefix = "pcmC" + std::to_string(card) + "D";
    std::error_code code;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, code)) {
        std::string name = entry.path().filename().string();
        if (!name.ends_with('c')) continue;
        name.pop_back();
        if (NumberAfter(name, prefix)) return true;
    }
    return false;
}

void AddAudioDevices(const fs::path& root, ConnectedDevices& found) {
    for (const ClassEntry& card : ClassEntries(root, "sound", "card")) {
        // sysfs lists the PCM both in the card's folder and beside the card.
        if (!HoldsCapturePcm(card.path, card.number) &&
            !HoldsCapturePcm(root / "class" / "sound", card.number))
            continue;
        const std::optional<Parent> parent = FindParent(card.path, root);
        if (!parent) continue;
        Attributes read;
        CaptureDevice device{std::nullopt, read.Text(card.path, "id"), DeviceKind::Audio, {}};
        device.id = IdOf(*parent, read);
        if (read.Problem()) {
            found.notes.push_back("skipped " + card.name + ": " + *read.Problem());
            continue;
        }
        found.devices.push_back(std::move(device));
    }
}

}  // namespace

ConnectedDevices SysfsCaptureDevices(const fs::path& root) {
    ConnectedDevices found;
    std::error_code code;
    const fs::path canonicalRoot = fs::canonical(root, code);
    if (code || !fs::is_directory(canonicalRoot, code)) {
        found.notes.push_back("no sysfs tree at " + root.string());
        return found;
    }
    AddVideoDevices(canonicalRoot, found);
    AddAudioDevices(canonicalRoot, found);
    return found;
}

ConnectedDevices ConnectedCaptureDevices() {
    const char* root = std::getenv("KELO_SYSFS_ROOT");
    return SysfsCaptureDevices(root != nullptr && *root != '\0' ? root : "/sys");
}

}  // namespace kelo_query
