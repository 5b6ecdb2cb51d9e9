// SPDX-License-Identifier: MIT
#include "devices/sysfs_devices.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <system_error>

#include "devices/sysfs_attribute.h"
#include "text/ascii.h"

namespace kelo_query {
namespace {

namespace fs = std::filesystem;

bool Exists(const fs::path& path) {
    std::error_code code;
    return fs::exists(path, code);
}

// Reads the attributes that one device's name and identifier are made of. The first
// one missing, unreadable or malformed is kept as the problem; reads after it answer
// empty or 0.
class Attributes {
  public:
    // The attribute's text without the blanks and the newline around it.
    std::string Text(const fs::path& directory, const char* name) {
        if (problem_) return {};
        const fs::path file = directory / name;
        std::string text;
        std::string why;
        if (!ReadSysfsAttribute(file.string(), text, why)) {
            Fail(file, why);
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
    void Fail(const fs::path& file, const std::string& why) {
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

// One class folder, root/class/<name>, read once.
struct ClassFolder {
    std::vector<std::string> names;  // every entry's name, in no order
    // Why the folder could not be read; a class that does not exist on this machine
    // (no sound card, no video driver) is an empty folder, no error.
    std::optional<std::string> error;
};

ClassFolder ReadClassFolder(const fs::path& root, const char* className) {
    ClassFolder folder;
    const fs::path path = root / "class" / className;
    std::error_code code;
    fs::directory_iterator entry(path, code);
    for (; !code && entry != fs::directory_iterator(); entry.increment(code))
        folder.names.push_back(entry->path().filename().string());
    if (code && code != std::errc::no_such_file_or_directory)
        folder.error = "cannot read " + path.string() + ": " + code.message();
    return folder;
}

// The folder a class entry leads to, a canonical path. sysfs links each entry, by a
// relative path, to the node's real folder: the link is read once and its target taken
// from the class folder, where fs::canonical would look at each of the target's ten or
// so parts. An entry that is no link, or whose target is one, is canonicalised. A
// dangling link or a loop of links leaves `code` set.
fs::path EntryTarget(const fs::path& entry, std::error_code& code) {
    const fs::path link = fs::read_symlink(entry, code);
    if (code) return fs::canonical(entry, code);
    const fs::path target = (entry.parent_path() / link).lexically_normal();
    const fs::file_status status = fs::symlink_status(target, code);
    if (code) return {};
    if (!fs::is_directory(status)) return fs::canonical(target, code);
    return target;
}

// The folder's entries named <prefix><number>, in number order. An entry that leads
// nowhere (a dangling link, a loop of links) is passed over with a note.
std::vector<ClassEntry> NumberedEntries(const fs::path& root, const char* className,
                                        const ClassFolder& folder, std::string_view prefix,
                                        ConnectedDevices& found) {
    std::vector<ClassEntry> entries;
    for (const std::string& name : folder.names) {
        const std::optional<unsigned> number = NumberAfter(name, prefix);
        if (!number) continue;
        const fs::path entry = root / "class" / className / name;
        std::error_code code;
        fs::path path = EntryTarget(entry, code);
        if (code) {
            found.notes.push_back("skipped " + name + ": " + entry.string() + ": " +
                                  code.message());
            continue;
        }
        entries.push_back({*number, name, std::move(path)});
    }
    std::sort(entries.begin(), entries.end(),
              [](const ClassEntry& a, const ClassEntry& b) { return a.number < b.number; });
    return entries;
}

void AddVideoDevices(const fs::path& root, const ClassFolder& folder, ConnectedDevices& found) {
    struct Chosen {
        unsigned index;
        unsigned number;
        CaptureDevice device;
    };
    // The device directory that holds the node's video4linux folder -> its node.
    std::map<fs::path, Chosen> byDevice;
    for (const ClassEntry& node : NumberedEntries(root, "video4linux", folder, "video", found)) {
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

// The card of a capture PCM's name, pcmC<card>D<device>c; nullopt for any other name.
std::optional<unsigned> CapturePcmCard(std::string_view name) {
    if (!name.starts_with("pcmC") || !name.ends_with('c')) return std::nullopt;
    name = name.substr(4, name.size() - 5);  // <card>D<device>
    const std::size_t device = name.find('D');
    if (device == std::string_view::npos || !NumberAfter(name.substr(device), "D"))
        return std::nullopt;
    return NumberAfter(name.substr(0, device), "");
}

// The cards that `names` show a capture PCM of.
std::set<unsigned> CaptureCards(const std::vector<std::string>& names) {
    std::set<unsigned> cards;
    for (const std::string& name : names) {
        if (const std::optional<unsigned> card = CapturePcmCard(name)) cards.insert(*card);
    }
    return cards;
}

void AddAudioDevices(const fs::path& root, const ClassFolder& folder, ConnectedDevices& found) {
    // sysfs lists each PCM beside the cards and in its card's folder: class/sound,
    // read once, answers for most cards; a card's own folder for the rest.
    const std::set<unsigned> besideCards = CaptureCards(folder.names);
    for (const ClassEntry& card : NumberedEntries(root, "sound", folder, "card", found)) {
        if (!besideCards.contains(card.number)) {
            std::vector<std::string> names;
            std::error_code code;
            fs::directory_iterator entry(card.path, code);
            for (; !code && entry != fs::directory_iterator(); entry.increment(code))
                names.push_back(entry->path().filename().string());
            if (code) {
                found.notes.push_back("skipped " + card.name + ": cannot read " +
                                      card.path.string() + ": " + code.message());
                continue;
            }
            if (!CaptureCards(names).contains(card.number)) continue;
        }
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
    if (!code && !fs::is_directory(canonicalRoot, code) && !code)
        code = std::make_error_code(std::errc::not_a_directory);
    if (code) {
        found.error = "no sysfs tree at " + root.string() + ": " + code.message();
        return found;
    }
    // Both class folders are read before any device: a folder that cannot be read
    // lists nothing, rather than half of what is connected.
    const ClassFolder video = ReadClassFolder(canonicalRoot, "video4linux");
    const ClassFolder sound = ReadClassFolder(canonicalRoot, "sound");
    if (video.error || sound.error) {
        found.error = video.error ? *video.error : *sound.error;
        return found;
    }
    AddVideoDevices(canonicalRoot, video, found);
    AddAudioDevices(canonicalRoot, sound, found);
    return found;
}

ConnectedDevices ConnectedCaptureDevices() {
    const char* root = std::getenv("KELO_SYSFS_ROOT");
    return SysfsCaptureDevices(root != nullptr && *root != '\0' ? root : "/sys");
}

}  // namespace kelo_query
