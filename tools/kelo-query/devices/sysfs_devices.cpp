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
#include "devices/udev_data.h"
#include "text/ascii.h"

namespace kelo::query {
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
        return Optional(directory, name).value_or(std::string());
    }

    // The same, for an attribute that a device may not have (a USB device without a
    // product string): nullopt when it is missing or empty. Any other fault is one.
    std::optional<std::string> Optional(const fs::path& directory, const char* name,
                                        bool mayBeMissing = false) {
        if (problem_) return std::nullopt;
        const fs::path file = directory / name;
        std::string text;
        std::string why;
        if (!ReadSysfsAttribute(file.string(), text, why)) {
            if (!(mayBeMissing && why == kMissing)) Fail(file, why);
            return std::nullopt;
        }
        const std::string_view trimmed = kelo::TrimAsciiBlanks(text);
        if (mayBeMissing && trimmed.empty()) return std::nullopt;
        return std::string(trimmed);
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

// What a parent tells of the hardware: the identifier Windows gives it, the modalias
// the hwdb knows it by, and the USB product string.
struct Hardware {
    std::string id;
    std::string modalias;
    std::optional<std::string> product;
};

Hardware UsbHardware(const Parent& parent, Attributes& read) {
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
    char modalias[32];
    std::snprintf(modalias, sizeof modalias, "usb:v%04Xp%04X", vendor, product);
    Hardware hardware{id, modalias, read.Optional(device, "product", true)};
    if (IsComposite(interfaces, configurations, deviceClass, subClass, protocol)) {
        const unsigned number = read.Number(parent.interface, "bInterfaceNumber", 16, 0xFF);
        char interface[16];
        std::snprintf(interface, sizeof interface, "&MI_%02X", number);
        hardware.id += interface;
    }
    return hardware;
}

Hardware PciHardware(const Parent& parent, Attributes& read) {
    const fs::path& device = parent.device;
    const unsigned vendor = read.Number(device, "vendor", 16, 0xFFFF);
    const unsigned id = read.Number(device, "device", 16, 0xFFFF);
    const unsigned subsystemVendor = read.Number(device, "subsystem_vendor", 16, 0xFFFF);
    const unsigned subsystemDevice = read.Number(device, "subsystem_device", 16, 0xFFFF);
    const unsigned revision = read.Number(device, "revision", 16, 0xFF);
    char text[80];
    std::snprintf(text, sizeof text, "PCI\\VEN_%04X&DEV_%04X&SUBSYS_%04X%04X&REV_%02X", vendor, id,
                  subsystemDevice, subsystemVendor, revision);
    // As the kernel's modalias begins, which the hwdb's PCI entries match.
    char modalias[64];
    std::snprintf(modalias, sizeof modalias, "pci:v%08Xd%08Xsv%08Xsd%08X", vendor, id,
                  subsystemVendor, subsystemDevice);
    return {text, modalias, std::nullopt};
}

Hardware HardwareOf(const Parent& parent, Attributes& read) {
    return parent.bus == Bus::Usb ? UsbHardware(parent, read) : PciHardware(parent, read);
}

std::optional<std::string> Property(const UdevProperties& properties, std::string_view key) {
    const auto found = properties.find(key);
    if (found == properties.end() || found->second.empty()) return std::nullopt;
    return found->second;
}

// The device's identifier, vendor, model and name, from the hardware it belongs to:
// the hwdb's names of its ID, else those udev recorded when it was connected.
void Name(CaptureDevice& device, const Parent& parent, const Hardware& hardware, UdevData& udev) {
    device.id = hardware.id;
    const UdevProperties names = udev.Hardware(hardware.modalias);
    device.vendor = Property(names, "ID_VENDOR_FROM_DATABASE");
    device.model = Property(names, "ID_MODEL_FROM_DATABASE");
    if (!device.vendor || !device.model) {
        if (const std::optional<UdevProperties> record = udev.Record(parent.device)) {
            if (!device.vendor) device.vendor = Property(*record, "ID_VENDOR_FROM_DATABASE");
            if (!device.model) device.model = Property(*record, "ID_MODEL_FROM_DATABASE");
        }
    }
    if (hardware.product) {
        device.name = *hardware.product;
        device.nameSource = NameSource::UsbProduct;
    } else if (device.model) {
        device.name = *device.model;
        device.nameSource = NameSource::Model;
    } else {
        device.name = device.kernelName.value_or(std::string());
        device.nameSource = NameSource::Kernel;
    }
}

// What udev's record of a video node says it can do: a capture node, one that cannot
// capture (a codec, an output, a metadata node), or nothing known.
enum class Capability { Capture, NoCapture, Unknown };

Capability VideoCapability(const fs::path& node, UdevData& udev, std::string& capabilities) {
    const std::optional<UdevProperties> record = udev.Record(node);
    if (!record) return Capability::Unknown;
    const auto found = record->find("ID_V4L_CAPABILITIES");
    if (found == record->end()) return Capability::Unknown;
    capabilities = found->second;
    return capabilities.find(":capture:") != std::string::npos ? Capability::Capture
                                                               : Capability::NoCapture;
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

void AddVideoDevices(const fs::path& root, const ClassFolder& folder, UdevData& udev,
                     ConnectedDevices& found) {
    struct Chosen {
        unsigned index;
        unsigned number;
        CaptureDevice device;
    };
    // The device directory that holds the node's video4linux folder -> its node.
    std::map<fs::path, Chosen> byDevice;
    // The devices of which udev says no node captures, with the first such node.
    std::map<fs::path, std::string> withoutCapture;
    for (const ClassEntry& node : NumberedEntries(root, "video4linux", folder, "video", found)) {
        const std::optional<Parent> parent = FindParent(node.path, root);
        if (!parent) continue;
        const fs::path owner = node.path.parent_path().parent_path();
        std::string capabilities;
        const Capability capability = VideoCapability(node.path, udev, capabilities);
        if (capability == Capability::NoCapture) {
            withoutCapture.try_emplace(owner, node.name +
                                                  ": udev says it cannot capture "
                                                  "(ID_V4L_CAPABILITIES=" +
                                                  capabilities + ")");
            continue;
        }
        Attributes read;
        const unsigned index = read.Number(node.path, "index", 10, 0xFFFF);
        CaptureDevice device;
        device.kernelName = read.Text(node.path, "name");
        device.node = "/dev/" + node.name;
        device.captureKnown = capability == Capability::Capture;
        const Hardware hardware = HardwareOf(*parent, read);
        if (read.Problem()) {
            found.notes.push_back("skipped " + node.name + ": " + *read.Problem());
            continue;
        }
        Name(device, *parent, hardware, udev);
        const auto held = byDevice.find(owner);
        if (held == byDevice.end() || index < held->second.index)
            byDevice.insert_or_assign(owner, Chosen{index, node.number, std::move(device)});
    }
    for (const auto& [owner, node] : withoutCapture) {
        if (!byDevice.contains(owner)) found.notes.push_back("left out " + node);
    }
    std::vector<Chosen> chosen;
    for (auto& [owner, node] : byDevice) chosen.push_back(std::move(node));
    std::sort(chosen.begin(), chosen.end(),
              [](const Chosen& a, const Chosen& b) { return a.number < b.number; });
    for (Chosen& node : chosen) found.devices.push_back(std::move(node.device));
}

// A capture PCM's name, pcmC<card>D<device>c: its card and device; nullopt for any
// other name.
struct CapturePcm {
    unsigned card;
    unsigned device;
};

std::optional<CapturePcm> CapturePcmOf(std::string_view name) {
    if (!name.starts_with("pcmC") || !name.ends_with('c')) return std::nullopt;
    name = name.substr(4, name.size() - 5);  // <card>D<device>
    const std::size_t device = name.find('D');
    if (device == std::string_view::npos) return std::nullopt;
    const std::optional<unsigned> number = NumberAfter(name.substr(device), "D");
    const std::optional<unsigned> card = NumberAfter(name.substr(0, device), "");
    if (!number || !card) return std::nullopt;
    return CapturePcm{*card, *number};
}

// For each card that `names` show a capture PCM of, its first capture PCM's name.
std::map<unsigned, std::string> CapturePcms(const std::vector<std::string>& names) {
    std::map<unsigned, std::pair<unsigned, std::string>> first;
    for (const std::string& name : names) {
        const std::optional<CapturePcm> pcm = CapturePcmOf(name);
        if (!pcm) continue;
        const auto [held, added] = first.try_emplace(pcm->card, pcm->device, name);
        if (!added && pcm->device < held->second.first) held->second = {pcm->device, name};
    }
    std::map<unsigned, std::string> pcms;
    for (auto& [card, pcm] : first) pcms.emplace(card, std::move(pcm.second));
    return pcms;
}

void AddAudioDevices(const fs::path& root, const ClassFolder& folder, UdevData& udev,
                     ConnectedDevices& found) {
    // sysfs lists each PCM beside the cards and in its card's folder: class/sound,
    // read once, answers for most cards; a card's own folder for the rest.
    const std::map<unsigned, std::string> besideCards = CapturePcms(folder.names);
    for (const ClassEntry& card : NumberedEntries(root, "sound", folder, "card", found)) {
        auto pcm = besideCards.find(card.number);
        std::map<unsigned, std::string> inCard;
        if (pcm == besideCards.end()) {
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
            inCard = CapturePcms(names);
            pcm = inCard.find(card.number);
            if (pcm == inCard.end()) continue;
        }
        const std::optional<Parent> parent = FindParent(card.path, root);
        if (!parent) continue;
        Attributes read;
        CaptureDevice device;
        device.kind = DeviceKind::Audio;
        device.kernelName = read.Text(card.path, "id");
        device.node = "/dev/snd/" + pcm->second;
        const Hardware hardware = HardwareOf(*parent, read);
        if (read.Problem()) {
            found.notes.push_back("skipped " + card.name + ": " + *read.Problem());
            continue;
        }
        Name(device, *parent, hardware, udev);
        found.devices.push_back(std::move(device));
    }
}

}  // namespace

ConnectedDevices SysfsCaptureDevices(const fs::path& root) {
    NoUdevData none;
    return SysfsCaptureDevices(root, none);
}

ConnectedDevices SysfsCaptureDevices(const fs::path& root, UdevData& udev) {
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
    AddVideoDevices(canonicalRoot, video, udev, found);
    AddAudioDevices(canonicalRoot, sound, udev, found);
    return found;
}

ConnectedDevices ConnectedCaptureDevices() {
    const char* variable = std::getenv("KELO_SYSFS_ROOT");
    const fs::path root = variable != nullptr && *variable != '\0' ? variable : "/sys";
    // udev keeps records of /sys alone; a tree elsewhere stands in for sysfs only.
    std::error_code code;
    const bool system = fs::equivalent(root, "/sys", code);
    bool hardwareDatabase = false;
    const std::unique_ptr<UdevData> udev = SystemUdevData(system, hardwareDatabase);
    ConnectedDevices found = SysfsCaptureDevices(root, *udev);
    if (!hardwareDatabase && !found.error && !found.devices.empty()) {
        found.notes.push_back(
            "no hardware database (udev's hwdb.bin) was found: vendors and models are shown only "
            "where udev recorded them");
    }
    return found;
}

}  // namespace kelo::query
