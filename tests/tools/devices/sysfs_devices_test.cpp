// SPDX-License-Identifier: MIT
// The Linux capture devices, read from sysfs trees that each case builds: the
// identifier Windows would give each device, its kind, its name, and the section of
// the sample table that answers for it.
#include <gtest/gtest.h>

#include "case_name.h"

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "device_table/device_index.h"
#include "devices/sysfs_devices.h"

namespace {

namespace fs = std::filesystem;
using kelo::query::CaptureDevice;
using kelo::query::ConnectedDevices;
using kelo::query::DeviceKind;

struct UsbDescriptor {
    const char* vendor;   // idVendor, as sysfs writes it: four hexadecimal digits
    const char* product;  // idProduct
    const char* deviceClass = "00";
    const char* subClass = "00";
    const char* protocol = "00";
    const char* interfaces = " 1";  // bNumInterfaces, padded as sysfs pads it
    const char* configurations = "1";
};

struct PciFunction {
    const char* vendor;
    const char* device;
    const char* subsystemVendor;
    const char* subsystemDevice;
    const char* revision;
};

// A sysfs tree in a folder of its own: the device folders under devices/, and the
// class folders' links to the nodes, as the kernel lays them out.
class SysfsTree {
  public:
    SysfsTree() {
        std::random_device random;
        root_ = fs::temp_directory_path() / ("kelo-sysfs-" + std::to_string(random()));
        fs::create_directories(root_ / "class" / "video4linux");
        fs::create_directories(root_ / "class" / "sound");
    }
    ~SysfsTree() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    SysfsTree(const SysfsTree&) = delete;
    SysfsTree& operator=(const SysfsTree&) = delete;

    const fs::path& Root() const { return root_; }

    fs::path Usb(const std::string& port, const UsbDescriptor& descriptor) {
        const fs::path device = root_ / "devices/pci0000:00/0000:00:14.0/usb1" / port;
        Write(device / "idVendor", descriptor.vendor);
        Write(device / "idProduct", descriptor.product);
        Write(device / "bDeviceClass", descriptor.deviceClass);
        Write(device / "bDeviceSubClass", descriptor.subClass);
        Write(device / "bDeviceProtocol", descriptor.protocol);
        Write(device / "bNumInterfaces", descriptor.interfaces);
        Write(device / "bNumConfigurations", descriptor.configurations);
        return device;
    }

    // The interface folder, "1-2:1.<number>", with bInterfaceNumber in hexadecimal.
    fs::path Interface(const fs::path& usb, unsigned number) {
        const fs::path interface = usb / (usb.filename().string() + ":1." + std::to_string(number));
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02x", number);
        Write(interface / "bInterfaceNumber", hex);
        return interface;
    }

    fs::path Pci(const std::string& slot, const PciFunction& function) {
        const fs::path device = root_ / "devices/pci0000:00/0000:00:1c.0" / slot;
        Write(device / "vendor", function.vendor);
        Write(device / "device", function.device);
        Write(device / "subsystem_vendor", function.subsystemVendor);
        Write(device / "subsystem_device", function.subsystemDevice);
        Write(device / "revision", function.revision);
        return device;
    }

    fs::path Virtual() { return root_ / "devices/virtual"; }

    fs::path Video(const fs::path& parent, unsigned node, unsigned index, const std::string& name) {
        const std::string nodeName = "video" + std::to_string(node);
        const fs::path folder = parent / "video4linux" / nodeName;
        Write(folder / "name", name);
        Write(folder / "index", std::to_string(index));
        Link(folder, root_ / "class" / "video4linux" / nodeName);
        return folder;
    }

    // An ALSA card with one PCM, a capture one or a playback one.
    fs::path Card(const fs::path& parent, unsigned card, const std::string& id, bool capture) {
        const std::string cardName = "card" + std::to_string(card);
        const fs::path folder = parent / "sound" / cardName;
        Write(folder / "id", id);
        Write(folder / "number", std::to_string(card));
        const std::string pcm = "pcmC" + std::to_string(card) + "D0" + (capture ? "c" : "p");
        fs::create_directories(folder / pcm);
        Link(folder, root_ / "class" / "sound" / cardName);
        Link(folder / pcm, root_ / "class" / "sound" / pcm);
        return folder;
    }

    static void Write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text << "\n";
    }

  private:
    static void Link(const fs::path& target, const fs::path& link) {
        fs::create_directory_symlink(fs::relative(target, link.parent_path()), link);
    }

    fs::path root_;
};

// The devices of the tree at `root`, read as a user whom a file's mode binds: run as
// root, this thread's file-system user is nobody for the read, so that a file or
// folder without read permission is unreadable as it is to a user.
ConnectedDevices ReadWithoutPrivilege(const fs::path& root) {
    constexpr uid_t kNobody = 65534;
    const bool privileged = geteuid() == 0;
    if (privileged) setfsuid(kNobody);
    ConnectedDevices found = kelo::query::SysfsCaptureDevices(root);
    if (privileged) setfsuid(0);
    return found;
}

// The composite stick of the sample table: video on interface 0, audio on 2, joined
// by interface association.
const UsbDescriptor kStick = {"f1a0", "0101", "ef", "02", "01", " 4", "1"};

struct Expected {
    const char* id;
    DeviceKind kind;
    const char* name;
    const char* section;  // null: not in the table
};

struct TreeCase {
    const char* name;
    std::function<void(SysfsTree&)> build;
    std::vector<Expected> devices;
};

const TreeCase kTreeCases[] = {
    {"CompositeWebcamWithVideoAndAudio",
     [](SysfsTree& tree) {
         const fs::path stick = tree.Usb("1-4", kStick);
         tree.Video(tree.Interface(stick, 0), 0, 0, "Example Stick HD");
         tree.Card(tree.Interface(stick, 2), 1, "HD", true);
     },
     {{"USB\\VID_F1A0&PID_0101&MI_00", DeviceKind::Video, "Example Stick HD",
       "USB\\VID_F1A0&PID_0101"},
      {"USB\\VID_F1A0&PID_0101&MI_02", DeviceKind::Audio, "HD", "USB\\VID_F1A0&PID_0101&MI_02"}}},
    {"SingleInterfaceUsbDevice",
     [](SysfsTree& tree) {
         const fs::path cam = tree.Usb("1-2", {"f1a0", "0201"});
         tree.Video(tree.Interface(cam, 0), 0, 0, "Example Cam 1080");
     },
     {{"USB\\VID_F1A0&PID_0201", DeviceKind::Video, "Example Cam 1080", "USB\\VID_F1A0&PID_0201"}}},
    // Windows makes no composite node of a device with more than one configuration,
    // nor of a vendor-specific one.
    {"TwoConfigurationsAreNotComposite",
     [](SysfsTree& tree) {
         const fs::path cam = tree.Usb("1-2", {"f1a0", "0201", "ef", "02", "01", " 2", "2"});
         tree.Video(tree.Interface(cam, 0), 0, 0, "Example Cam 1080");
     },
     {{"USB\\VID_F1A0&PID_0201", DeviceKind::Video, "Example Cam 1080", "USB\\VID_F1A0&PID_0201"}}},
    {"VendorClassIsNotComposite",
     [](SysfsTree& tree) {
         const fs::path cam = tree.Usb("1-2", {"f1a0", "0201", "ff", "00", "00", " 3", "1"});
         tree.Video(tree.Interface(cam, 1), 0, 0, "Example Cam 1080");
     },
     {{"USB\\VID_F1A0&PID_0201", DeviceKind::Video, "Example Cam 1080", "USB\\VID_F1A0&PID_0201"}}},
    {"PciCaptureCard",
     [](SysfsTree& tree) {
         const fs::path card =
             tree.Pci("0000:03:00.0", {"0xf1a0", "0x0d12", "0x1234", "0x5678", "0x03"});
         tree.Video(card, 0, 0, "SDI Duo");
     },
     {{"PCI\\VEN_F1A0&DEV_0D12&SUBSYS_56781234&REV_03", DeviceKind::Video, "SDI Duo",
       "PCI\\VEN_F1A0&DEV_0D12"}}},
    // Class 00 with three interfaces is composite; the card hangs off the control
    // interface. A playback-only card is no capture device.
    {"UsbAudioOnlyDevice",
     [](SysfsTree& tree) {
         const fs::path headset = tree.Usb("1-3", {"f1a0", "0301", "00", "00", "00", " 3", "1"});
         tree.Card(tree.Interface(headset, 0), 2, "Headset", true);
         const fs::path speaker = tree.Usb("1-5", {"f1a0", "0302"});
         tree.Card(tree.Interface(speaker, 0), 3, "Speaker", false);
     },
     {{"USB\\VID_F1A0&PID_0301&MI_00", DeviceKind::Audio, "Headset", nullptr}}},
    // One device with a capture node and a metadata node: the lower index names it,
    // whichever node number it has.
    {"VideoDeviceWithMetadataNode",
     [](SysfsTree& tree) {
         const fs::path stick = tree.Usb("1-4", kStick);
         const fs::path video = tree.Interface(stick, 0);
         tree.Video(video, 4, 1, "Metadata node");
         tree.Video(video, 5, 0, "Capture node");
     },
     {{"USB\\VID_F1A0&PID_0101&MI_00", DeviceKind::Video, "Capture node",
       "USB\\VID_F1A0&PID_0101"}}},
    {"DeviceTheTableDoesNotKnow",
     [](SysfsTree& tree) {
         const fs::path cam = tree.Usb("1-1", {"0bda", "58f4"});
         tree.Video(tree.Interface(cam, 0), 0, 0, "Integrated Camera");
     },
     {{"USB\\VID_0BDA&PID_58F4", DeviceKind::Video, "Integrated Camera", nullptr}}},
    {"VirtualDeviceIsPassedOver",
     [](SysfsTree& tree) { tree.Video(tree.Virtual(), 0, 0, "Dummy video device"); },
     {}},
    {"EmptyTree", [](SysfsTree&) {}, {}},
};

class SysfsDevices : public ::testing::TestWithParam<TreeCase> {
  protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(kelo::device_table::LoadDeviceIndex("data/devices.ini", index_, error))
            << error;
    }

    static std::optional<std::string> Section(const CaptureDevice& device) {
        const auto found = index_.FindByPnpid(device.id.value_or(""));
        return found ? std::optional<std::string>(found->Section()) : std::nullopt;
    }

    static kelo::device_table::DeviceIndex index_;
};

kelo::device_table::DeviceIndex SysfsDevices::index_;

TEST_P(SysfsDevices, NameEachDeviceAsWindowsDoes) {
    SysfsTree tree;
    GetParam().build(tree);
    const ConnectedDevices found = kelo::query::SysfsCaptureDevices(tree.Root());
    EXPECT_TRUE(found.notes.empty()) << found.notes.front();
    EXPECT_FALSE(found.error.has_value()) << *found.error;
    ASSERT_EQ(found.devices.size(), GetParam().devices.size());
    for (std::size_t i = 0; i < found.devices.size(); ++i) {
        const CaptureDevice& device = found.devices[i];
        const Expected& expected = GetParam().devices[i];
        EXPECT_EQ(device.id, std::optional<std::string>(expected.id));
        EXPECT_EQ(device.kind, expected.kind) << expected.id;
        EXPECT_EQ(device.name, expected.name);
        const std::optional<std::string> wanted =
            expected.section ? std::optional<std::string>(expected.section) : std::nullopt;
        EXPECT_EQ(Section(device), wanted) << expected.id;
        EXPECT_FALSE(device.detection.has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(SysfsTrees, SysfsDevices, ::testing::ValuesIn(kTreeCases), CaseName());

// A fault in one device's attributes: that device is passed over with a note that
// names the attribute, and the well-formed device beside it is still listed.
struct FaultCase {
    const char* name;
    std::function<void(const fs::path& video, const fs::path& usb)> spoil;
    const char* noted;  // what the note must mention
};

const FaultCase kFaultCases[] = {
    {"MissingProduct", [](const fs::path&, const fs::path& usb) { fs::remove(usb / "idProduct"); },
     "idProduct is missing"},
    {"VendorNotHexadecimal",
     [](const fs::path&, const fs::path& usb) { SysfsTree::Write(usb / "idVendor", "f1g0"); },
     "idVendor is not a hexadecimal number"},
    {"VendorTooWide",
     [](const fs::path&, const fs::path& usb) { SysfsTree::Write(usb / "idVendor", "1f1a0"); },
     "idVendor is not a hexadecimal number"},
    {"EmptyInterfaceCount",
     [](const fs::path&, const fs::path& usb) { SysfsTree::Write(usb / "bNumInterfaces", ""); },
     "bNumInterfaces is not a decimal number"},
    {"MissingInterfaceNumber",
     [](const fs::path& video, const fs::path&) {
         fs::remove(video.parent_path().parent_path() / "bInterfaceNumber");
     },
     "bInterfaceNumber is missing"},
    {"IndexNotANumber",
     [](const fs::path& video, const fs::path&) { SysfsTree::Write(video / "index", "-1"); },
     "index is not a decimal number"},
    {"MissingName", [](const fs::path& video, const fs::path&) { fs::remove(video / "name"); },
     "name is missing"},
    // Anything but a regular file is refused at once, by what it is: a FIFO would
    // block a reader that waits for a writer.
    {"NameIsAFolder",
     [](const fs::path& video, const fs::path&) {
         fs::remove(video / "name");
         fs::create_directory(video / "name");
     },
     "name is a directory, not a regular file"},
    {"NameIsAFifo",
     [](const fs::path& video, const fs::path&) {
         fs::remove(video / "name");
         ASSERT_EQ(mkfifo((video / "name").c_str(), 0644), 0);
     },
     "name is a FIFO, not a regular file"},
    {"NameIsADeviceNode",
     [](const fs::path& video, const fs::path&) {
         fs::remove(video / "name");
         // The node of /dev/null; making one needs root.
         if (mknod((video / "name").c_str(), S_IFCHR | 0644, makedev(1, 3)) != 0)
             GTEST_SKIP() << "mknod: " << std::strerror(errno) << ": needs root";
     },
     "name is a character device, not a regular file"},
    // /proc/self/mem opens, and then fails every read at offset 0; a link is no
    // attribute, so it is not even opened.
    {"NameLinksToProcessMemory",
     [](const fs::path& video, const fs::path&) {
         fs::remove(video / "name");
         fs::create_symlink("/proc/self/mem", video / "name");
     },
     "name is a symbolic link"},
    {"NameIsUnreadable",
     [](const fs::path& video, const fs::path&) {
         fs::permissions(video / "name", fs::perms::none);
     },
     "name cannot be opened: Permission denied"},
    {"AttributeTooLong",
     [](const fs::path& video, const fs::path&) {
         SysfsTree::Write(video / "name", std::string(5000, 'n'));
     },
     "name is too long"},
};

class SysfsFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(SysfsFaults, PassOverTheDeviceWithANote) {
    SysfsTree tree;
    const fs::path stick = tree.Usb("1-4", kStick);
    const fs::path video = tree.Video(tree.Interface(stick, 0), 0, 0, "Example Stick HD");
    const fs::path card =
        tree.Pci("0000:03:00.0", {"0xf1a0", "0x0c01", "0xf1a0", "0x0001", "0x02"});
    tree.Video(card, 1, 0, "Capture Pro 4K");
    GetParam().spoil(video, stick);
    if (IsSkipped() || HasFatalFailure()) return;

    const ConnectedDevices found = ReadWithoutPrivilege(tree.Root());
    ASSERT_EQ(found.devices.size(), 1u);
    EXPECT_EQ(found.devices[0].name, "Capture Pro 4K");
    ASSERT_EQ(found.notes.size(), 1u);
    EXPECT_NE(found.notes[0].find("video0"), std::string::npos) << found.notes[0];
    EXPECT_NE(found.notes[0].find(GetParam().noted), std::string::npos) << found.notes[0];
}

INSTANTIATE_TEST_SUITE_P(SysfsTrees, SysfsFaults, ::testing::ValuesIn(kFaultCases), CaseName());

// A class entry that leads nowhere: that node is passed over with the reason, and the
// device beside it is still listed.
struct EntryCase {
    const char* name;
    std::function<void(const fs::path& entry)> spoil;  // the class entry video0 or card1
    const char* spoiled;                               // "video4linux" or "sound"
    const char* noted;
};

const EntryCase kEntryCases[] = {
    {"DanglingVideoEntry",
     [](const fs::path& entry) { fs::create_directory_symlink("../../devices/gone", entry); },
     "video4linux", "skipped video0: "},
    {"VideoEntryInALoop",
     [](const fs::path& entry) { fs::create_directory_symlink("video0", entry); }, "video4linux",
     "skipped video0: "},
    {"DanglingSoundEntry",
     [](const fs::path& entry) { fs::create_directory_symlink("../../devices/gone", entry); },
     "sound", "skipped card1: "},
};

class SysfsEntries : public ::testing::TestWithParam<EntryCase> {};

TEST_P(SysfsEntries, PassOverTheNodeWithItsReason) {
    SysfsTree tree;
    const fs::path card =
        tree.Pci("0000:03:00.0", {"0xf1a0", "0x0c01", "0xf1a0", "0x0001", "0x02"});
    tree.Video(card, 1, 0, "Capture Pro 4K");
    const fs::path entry = tree.Root() / "class" / GetParam().spoiled /
                           (std::string(GetParam().spoiled) == "sound" ? "card1" : "video0");
    GetParam().spoil(entry);

    const ConnectedDevices found = kelo::query::SysfsCaptureDevices(tree.Root());
    EXPECT_FALSE(found.error.has_value()) << *found.error;
    ASSERT_EQ(found.devices.size(), 1u);
    EXPECT_EQ(found.devices[0].name, "Capture Pro 4K");
    ASSERT_EQ(found.notes.size(), 1u);
    const bool loop = std::string(GetParam().name) == "VideoEntryInALoop";
    const std::string reason = std::make_error_code(loop ? std::errc::too_many_symbolic_link_levels
                                                         : std::errc::no_such_file_or_directory)
                                   .message();
    EXPECT_NE(found.notes[0].find(GetParam().noted), std::string::npos) << found.notes[0];
    EXPECT_NE(found.notes[0].find(entry.string() + ": " + reason), std::string::npos)
        << found.notes[0];
}

INSTANTIATE_TEST_SUITE_P(SysfsTrees, SysfsEntries, ::testing::ValuesIn(kEntryCases), CaseName());

// No tree, or a class folder that cannot be read: an error with its reason, and no
// device, never "no device is connected".
struct TreeErrorCase {
    const char* name;
    std::function<fs::path(SysfsTree&)> spoil;  // returns the root to read
    const char* reason;                         // what the error must end with
};

const TreeErrorCase kTreeErrorCases[] = {
    {"MissingRoot", [](SysfsTree& tree) { return tree.Root() / "no-such-sysfs"; },
     "no-such-sysfs: No such file or directory"},
    {"RootIsAFile",
     [](SysfsTree& tree) {
         SysfsTree::Write(tree.Root() / "file", "");
         return tree.Root() / "file";
     },
     "file: Not a directory"},
    {"VideoClassIsAFile",
     [](SysfsTree& tree) {
         fs::remove_all(tree.Root() / "class/video4linux");
         SysfsTree::Write(tree.Root() / "class/video4linux", "");
         return tree.Root();
     },
     "class/video4linux: Not a directory"},
    {"SoundClassIsUnreadable",
     [](SysfsTree& tree) {
         fs::permissions(tree.Root() / "class/sound", fs::perms::none);
         return tree.Root();
     },
     "class/sound: Permission denied"},
};

class SysfsTreeErrors : public ::testing::TestWithParam<TreeErrorCase> {};

TEST_P(SysfsTreeErrors, AreAnErrorWithTheReason) {
    SysfsTree tree;
    tree.Video(tree.Pci("0000:03:00.0", {"0xf1a0", "0x0c01", "0xf1a0", "0x0001", "0x02"}), 0, 0,
               "Capture Pro 4K");
    const fs::path root = GetParam().spoil(tree);
    const ConnectedDevices found = ReadWithoutPrivilege(root);
    fs::permissions(tree.Root() / "class/sound", fs::perms::owner_all);
    EXPECT_TRUE(found.devices.empty());
    ASSERT_TRUE(found.error.has_value());
    EXPECT_TRUE(found.error->ends_with(GetParam().reason)) << *found.error;
}

INSTANTIATE_TEST_SUITE_P(SysfsTrees, SysfsTreeErrors, ::testing::ValuesIn(kTreeErrorCases),
                         CaseName());

// The class folder of a machine without sound, or without video: nothing of it, and
// no error.
TEST(SysfsClasses, ThatDoNotExistAreEmpty) {
    SysfsTree tree;
    tree.Video(tree.Pci("0000:03:00.0", {"0xf1a0", "0x0c01", "0xf1a0", "0x0001", "0x02"}), 0, 0,
               "Capture Pro 4K");
    fs::remove(tree.Root() / "class/sound");
    const ConnectedDevices found = kelo::query::SysfsCaptureDevices(tree.Root());
    EXPECT_FALSE(found.error.has_value()) << *found.error;
    EXPECT_EQ(found.devices.size(), 1u);
    EXPECT_TRUE(found.notes.empty());
}

// udev beside sysfs: a fake that answers the hwdb by modalias and keeps records by the
// folder's path, and logs what it was asked.
class FakeUdev final : public kelo::query::UdevData {
  public:
    kelo::query::UdevProperties Hardware(const std::string& modalias) override {
        asked.push_back(modalias);
        const auto found = hardware.find(modalias);
        return found == hardware.end() ? kelo::query::UdevProperties{} : found->second;
    }
    std::optional<kelo::query::UdevProperties> Record(const fs::path& path) override {
        const auto found = records.find(path.filename().string());
        if (found == records.end()) return std::nullopt;
        return found->second;
    }

    std::map<std::string, kelo::query::UdevProperties> hardware;
    std::map<std::string, kelo::query::UdevProperties> records;  // by the folder's name
    std::vector<std::string> asked;
};

const kelo::query::UdevProperties kCaptureNode = {{"ID_V4L_CAPABILITIES", ":capture:"}};
const kelo::query::UdevProperties kCodecNode = {{"ID_V4L_CAPABILITIES", ":"}};

struct UdevCase {
    const char* name;
    std::function<void(SysfsTree&, FakeUdev&)> build;
    std::vector<std::string> names;  // each device's name
    std::vector<kelo::query::NameSource> sources;
    std::vector<bool> captureKnown;
    std::vector<std::string> notes;  // how each note begins
};

const UdevCase kUdevCases[] = {
    // Windows shows a UVC device's product string; the kernel cuts the node's name to 31
    // bytes, and an ALSA card's id is a short word.
    {"UsbProductNamesVideoAndAudio",
     [](SysfsTree& tree, FakeUdev& udev) {
         const fs::path stick = tree.Usb("1-4", kStick);
         SysfsTree::Write(stick / "product", "Example Stick HD");
         tree.Video(tree.Interface(stick, 0), 0, 0, "Example Stick HD: Example Stic");
         tree.Card(tree.Interface(stick, 2), 1, "HD", true);
         udev.hardware["usb:vF1A0p0101"] = {{"ID_VENDOR_FROM_DATABASE", "Example Devices"},
                                            {"ID_MODEL_FROM_DATABASE", "Stick HD"}};
         udev.records["video0"] = kCaptureNode;
     },
     {"Example Stick HD", "Example Stick HD"},
     {kelo::query::NameSource::UsbProduct, kelo::query::NameSource::UsbProduct},
     {true, true},
     {}},
    // A PCI card has no product string: the hwdb's model, else what udev recorded.
    {"PciCardNamedByTheModel",
     [](SysfsTree& tree, FakeUdev& udev) {
         tree.Video(tree.Pci("0000:03:00.0", {"0xf1a0", "0x0c01", "0xf1a0", "0x0001", "0x02"}), 0,
                    0, "Capture Pro 4K");
         udev.records["0000:03:00.0"] = {{"ID_MODEL_FROM_DATABASE", "Capture Pro 4K PCIe"}};
     },
     {"Capture Pro 4K PCIe"},
     {kelo::query::NameSource::Model},
     {false},
     {}},
    {"NoProductNoModelTheKernelsName",
     [](SysfsTree& tree, FakeUdev&) {
         tree.Video(tree.Interface(tree.Usb("1-2", {"f1a0", "0201"}), 0), 0, 0, "Cam 1080");
     },
     {"Cam 1080"},
     {kelo::query::NameSource::Kernel},
     {false},
     {}},
    // A codec on the PCI bus is no capture device; the metadata node of a camera whose
    // capture node is listed is no device of its own, and says nothing.
    {"NodesThatCannotCaptureAreLeftOut",
     [](SysfsTree& tree, FakeUdev& udev) {
         tree.Video(tree.Pci("0000:03:00.0", {"0xf1a0", "0x0e01", "0xf1a0", "0x0001", "0x01"}), 4,
                    0, "Codec");
         const fs::path video = tree.Interface(tree.Usb("1-4", kStick), 0);
         tree.Video(video, 0, 1, "Metadata node");
         tree.Video(video, 1, 0, "Capture node");
         udev.records["video4"] = kCodecNode;
         udev.records["video0"] = kCodecNode;
         udev.records["video1"] = kCaptureNode;
     },
     {"Capture node"},
     {kelo::query::NameSource::Kernel},
     {true},
     {"left out video4: udev says it cannot capture (ID_V4L_CAPABILITIES=:)"}},
};

class SysfsWithUdev : public ::testing::TestWithParam<UdevCase> {};

TEST_P(SysfsWithUdev, NameAsHostsSeeThem) {
    SysfsTree tree;
    FakeUdev udev;
    GetParam().build(tree, udev);
    const ConnectedDevices found = kelo::query::SysfsCaptureDevices(tree.Root(), udev);
    EXPECT_FALSE(found.error.has_value()) << *found.error;
    std::vector<std::string> names;
    std::vector<kelo::query::NameSource> sources;
    std::vector<bool> captureKnown;
    for (const CaptureDevice& device : found.devices) {
        names.push_back(device.name);
        sources.push_back(device.nameSource);
        captureKnown.push_back(device.captureKnown);
        ASSERT_TRUE(device.node.has_value());
        EXPECT_TRUE(device.node->starts_with(device.kind == DeviceKind::Video ? "/dev/video"
                                                                              : "/dev/snd/pcmC"))
            << *device.node;
    }
    EXPECT_EQ(names, GetParam().names);
    EXPECT_EQ(sources, GetParam().sources);
    EXPECT_EQ(captureKnown, GetParam().captureKnown);
    EXPECT_EQ(found.notes, GetParam().notes);
}

INSTANTIATE_TEST_SUITE_P(SysfsTrees, SysfsWithUdev, ::testing::ValuesIn(kUdevCases), CaseName());

// The hwdb is asked by the modalias it knows: the vendor and product for USB, the four
// PCI IDs for PCI; its vendor and model come before udev's record of them.
TEST(SysfsWithUdev, AskTheHwdbByModalias) {
    SysfsTree tree;
    FakeUdev udev;
    const fs::path stick = tree.Usb("1-4", kStick);
    tree.Video(tree.Interface(stick, 0), 0, 0, "Stick");
    tree.Video(tree.Pci("0000:03:00.0", {"0xf1a0", "0x0c01", "0x1234", "0x5678", "0x02"}), 1, 0,
               "Card");
    udev.hardware["usb:vF1A0p0101"] = {{"ID_VENDOR_FROM_DATABASE", "Now"}};
    udev.records["1-4"] = {{"ID_VENDOR_FROM_DATABASE", "Then"},
                           {"ID_MODEL_FROM_DATABASE", "Stick"}};
    const ConnectedDevices found = kelo::query::SysfsCaptureDevices(tree.Root(), udev);
    EXPECT_EQ(udev.asked, (std::vector<std::string>{"usb:vF1A0p0101",
                                                    "pci:v0000F1A0d00000C01sv00001234sd00005678"}));
    ASSERT_EQ(found.devices.size(), 2u);
    EXPECT_EQ(found.devices[0].vendor, std::optional<std::string>("Now"));
    EXPECT_EQ(found.devices[0].model, std::optional<std::string>("Stick"));
    EXPECT_EQ(found.devices[1].vendor, std::nullopt);
}

// A product attribute is optional, but one that is there must be what sysfs makes.
TEST(SysfsWithUdev, ProductThatIsAFifoIsAFault) {
    SysfsTree tree;
    const fs::path stick = tree.Usb("1-4", kStick);
    tree.Video(tree.Interface(stick, 0), 0, 0, "Stick");
    ASSERT_EQ(mkfifo((stick / "product").c_str(), 0644), 0);
    const ConnectedDevices found = kelo::query::SysfsCaptureDevices(tree.Root());
    EXPECT_TRUE(found.devices.empty());
    ASSERT_EQ(found.notes.size(), 1u);
    EXPECT_NE(found.notes[0].find("product is a FIFO"), std::string::npos) << found.notes[0];
}

// The machine's own hwdb, through libudev, on devices of public IDs: the vendor and
// model that lsusb and lspci show name the devices that have no product string.
TEST(SysfsWithSystemHwdb, NamesPublicUsbAndPciIds) {
    bool hardwareDatabase = false;
    const std::unique_ptr<kelo::query::UdevData> udev =
        kelo::query::SystemUdevData(false, hardwareDatabase);
    if (!hardwareDatabase) GTEST_SKIP() << "no udev hwdb.bin on this machine (install udev)";
    SysfsTree tree;
    tree.Video(tree.Interface(tree.Usb("1-1", {"1d6b", "0002", "09"}), 0), 0, 0, "Hub");
    tree.Video(tree.Pci("0000:00:00.0", {"0x8086", "0x1237", "0x0000", "0x0000", "0x02"}), 1, 0,
               "Bridge");
    const ConnectedDevices found = kelo::query::SysfsCaptureDevices(tree.Root(), *udev);
    ASSERT_EQ(found.devices.size(), 2u);
    EXPECT_EQ(found.devices[0].vendor, std::optional<std::string>("Linux Foundation"));
    EXPECT_EQ(found.devices[0].name, "2.0 root hub");
    EXPECT_EQ(found.devices[0].nameSource, kelo::query::NameSource::Model);
    EXPECT_EQ(found.devices[0].kernelName, std::optional<std::string>("Hub"));
    EXPECT_EQ(found.devices[1].vendor, std::optional<std::string>("Intel Corporation"));
    EXPECT_EQ(found.devices[1].model, std::optional<std::string>("440FX - 82441FX PMC [Natoma]"));
}

}  // namespace
