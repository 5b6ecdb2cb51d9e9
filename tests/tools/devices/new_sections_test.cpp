// SPDX-License-Identifier: MIT
// devices --new: the section a maintainer pastes for each connected device that the
// table does not answer, named as the table's convention names one, and each key left
// out shown with what the library answers without it once the section is pasted.
#include <gtest/gtest.h>

#include "case_name.h"

#include <optional>
#include <string>
#include <vector>

#include "devices/new_sections.h"
#include "shared/table_check.h"

namespace {

using kelo::query::CaptureDevice;
using kelo::query::DeviceKind;

CaptureDevice Device(std::optional<std::string> id, std::string name, DeviceKind kind) {
    CaptureDevice device;
    device.id = std::move(id);
    device.name = std::move(name);
    device.kind = kind;
    return device;
}
CaptureDevice Video(const char* id, std::string name = "Cam") {
    return Device(std::string(id), std::move(name), DeviceKind::Video);
}
CaptureDevice Audio(const char* id, std::string name = "Mic") {
    return Device(std::string(id), std::move(name), DeviceKind::Audio);
}

struct NamingCase {
    const char* name;
    const char* table;
    std::vector<CaptureDevice> devices;
    std::vector<std::string> sections;  // the skeletons' names, in order
};

const NamingCase kNamingCases[] = {
    {"UsbKeepsVendorAndProduct",
     "",
     {Video("USB\\VID_1B2C&PID_0001\\5&2F3E&0&1")},
     {"USB\\VID_1B2C&PID_0001"}},
    // One interface of a composite device: the device's name serves it.
    {"OneInterfaceDropsItsNumber",
     "",
     {Video("USB\\VID_1B2C&PID_0001&MI_00\\6&1A2B&0&0000")},
     {"USB\\VID_1B2C&PID_0001"}},
    // Two interfaces that want different answers: each its own section.
    {"TwoInterfacesConnectedKeepTheirNumbers",
     "",
     {Video("USB\\VID_1B2C&PID_0001&MI_00\\6&1A2B&0&0000"),
      Audio("USB\\VID_1B2C&PID_0001&MI_02\\6&1A2B&0&0002")},
     {"USB\\VID_1B2C&PID_0001&MI_00", "USB\\VID_1B2C&PID_0001&MI_02"}},
    {"AnInterfaceWithASectionOfItsOwnKeepsTheOthersNumber",
     "[usb\\vid_1b2c&pid_0001&mi_02]\nDeviceType = UVC\n",
     {Video("USB\\VID_1B2C&PID_0001&MI_00\\6&1A2B&0&0000")},
     {"USB\\VID_1B2C&PID_0001&MI_00"}},
    {"PciKeepsVendorAndDevice",
     "",
     {Video("PCI\\VEN_1B2C&DEV_0C01&SUBSYS_00011B2C&REV_02\\4&3A2B&0&00E0")},
     {"PCI\\VEN_1B2C&DEV_0C01"}},
    {"AnotherBusKeepsItsDeviceIdentifier",
     "",
     {Audio("SWD\\MMDEVAPI\\{0.0.1.00000000}")},
     {"SWD\\MMDEVAPI"}},
    // A device a section answers, even a shorter one, or one known only by its name,
    // gets no section; two devices one section would serve get one.
    {"AnsweredDevicesGetNone",
     "[USB\\VID_1B2C]\nDeviceType = UVC\n",
     {Video("USB\\VID_1B2C&PID_0001\\5&2F3E&0&1"),
      Device(std::nullopt, "Named", DeviceKind::Video)},
     {}},
    {"OneSectionForTwoDevicesOfIt",
     "",
     {Video("USB\\VID_1B2C&PID_0001\\5&2F3E&0&1"), Audio("USB\\VID_1B2C&PID_0001\\5&2F3E&0&1")},
     {"USB\\VID_1B2C&PID_0001"}},
};

class NewSectionNames : public ::testing::TestWithParam<NamingCase> {};

std::vector<kelo::query::SectionSkeleton> Skeletons(const std::string& text,
                                                    const std::vector<CaptureDevice>& devices) {
    const auto store = kelo::query::StandInStore::Find();
    EXPECT_TRUE(store.has_value());
    if (!store) return {};
    return kelo::query::NewSections(devices, kelo::device_table::ParseDeviceTable(text),
                                    kelo::device_table::DeviceIndex(text), *store);
}

TEST_P(NewSectionNames, FollowTheTablesConvention) {
    const NamingCase& testCase = GetParam();
    std::vector<std::string> sections;
    for (const auto& skeleton : Skeletons(testCase.table, testCase.devices))
        sections.push_back(skeleton.section);
    EXPECT_EQ(sections, testCase.sections);
}

INSTANTIATE_TEST_SUITE_P(DevicesNew, NewSectionNames, ::testing::ValuesIn(kNamingCases),
                         CaseName());

// The answer without a key depends on the keys written: NoCrossbar is read only for
// a General device, so a PCI card (General) and a USB device (UVC) differ.
TEST(NewSections, GiveEachKeyLeftOutTheAnswerOfThePastedSection) {
    const auto skeletons = Skeletons(
        "[USB\\VID_F1A0&PID_0101]\nDeviceType = UVC\n",
        {Video("PCI\\VEN_1B2C&DEV_0C01", "Card"), Video("USB\\VID_1B2C&PID_0001", "Stick")});
    ASSERT_EQ(skeletons.size(), 2u);
    const auto answerOf = [](const kelo::query::SectionSkeleton& skeleton, std::string_view key) {
        for (const kelo::query::KeyDefault& left : skeleton.otherKeys) {
            if (left.key == key && !left.answers.empty()) return left.answers.front().value;
        }
        return kelo::query::AnswerValue{};
    };
    EXPECT_EQ(skeletons[0].friendlyName, "Card");
    EXPECT_EQ(skeletons[0].deviceType, "General Capture");
    EXPECT_EQ(answerOf(skeletons[0], "NoCrossbar"), kelo::query::AnswerValue(false));
    EXPECT_EQ(skeletons[1].deviceType, "UVC");
    EXPECT_EQ(answerOf(skeletons[1], "NoCrossbar"), kelo::query::AnswerValue(true));
    EXPECT_EQ(answerOf(skeletons[1], "IgnoreOriginalPts"), kelo::query::AnswerValue(true));
    for (const auto& skeleton : skeletons) {
        for (const kelo::query::KeyDefault& left : skeleton.otherKeys) {
            EXPECT_NE(left.key, "FriendlyName");
            EXPECT_NE(left.key, "DeviceType");
            EXPECT_FALSE(left.answers.empty()) << left.key << " shows no default";
        }
    }
}

// The name a host asks by is pasted as it is, so that it finds the section; a name no
// line of a table can hold as it is gets no FriendlyName at all, never an escaped one
// that no host asks for (ESC and the text "\x1b" would then be one name).
struct PastedNameCase {
    const char* name;
    std::string deviceName;
    bool pasted;
};

const PastedNameCase kPastedNameCases[] = {
    {"PlainName", "Example Stick HD", true},
    {"Utf8Name", "Cam\xc3\xa9ra HD", true},
    {"TabInside", "Tab\there", true},
    {"BackslashTextIsText", "Esc\\x1b", true},
    {"EscapeCharacter", "Esc\x1b[31m", false},
    {"LineBreak", "Line\nbreak", false},
    {"CarriageReturn", "Cam\r", false},
    {"BlanksAround", " Cam ", false},
    {"TabAtTheEnd", "Cam\t", false},
    {"NotUtf8", "Cam\xff\xfe", false},
    {"RightToLeftOverride", "Cam\xe2\x80\xae", false},
    {"Empty", "", false},
    {"LongerThanTheStoreReads", std::string(4000, 'n'), false},
};

class PastedNames : public ::testing::TestWithParam<PastedNameCase> {};

TEST_P(PastedNames, FindTheirDeviceOrAreLeftOut) {
    const PastedNameCase& testCase = GetParam();
    const auto skeletons = Skeletons("", {Video("USB\\VID_1B2C&PID_0001", testCase.deviceName)});
    ASSERT_EQ(skeletons.size(), 1u);
    const kelo::query::SectionSkeleton& skeleton = skeletons.front();
    EXPECT_EQ(skeleton.friendlyName.has_value(), testCase.pasted);
    EXPECT_EQ(skeleton.leftOut.has_value(), !testCase.pasted);
    const std::string text = kelo::query::PastedSection(skeleton, true);
    for (const kelo::query::Problem& problem : kelo::query::CheckDeviceTable(text))
        EXPECT_NE(problem.severity, kelo::query::Severity::Error) << problem.message;
    const kelo::device_table::DeviceIndex index(text);
    ASSERT_TRUE(index.FindByPnpid("USB\\VID_1B2C&PID_0001").has_value());
    const auto found = index.FindByName(testCase.deviceName);
    EXPECT_EQ(found.has_value(), testCase.pasted);
    if (found) {
        EXPECT_EQ(found->Section(), "USB\\VID_1B2C&PID_0001");
    }
    if (!testCase.pasted) {
        EXPECT_EQ(text.find("FriendlyName ="), std::string::npos) << text;
        EXPECT_NE(text.find("; FriendlyName left out: "), std::string::npos) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(DevicesNew, PastedNames, ::testing::ValuesIn(kPastedNameCases),
                         CaseName());

// Of two devices with one name, the by-name queries find only the first: the second,
// and a device named as a section of the table is, says so above its name.
TEST(NewSections, NoteANameThatAnotherDeviceHas) {
    const auto notes = [](const kelo::query::SectionSkeleton& skeleton) {
        std::string all;
        for (const std::string& note : skeleton.nameNotes) all += note + "\n";
        return all;
    };
    const auto skeletons =
        Skeletons("[PCI\\VEN_1B2C]\nFriendlyName = card\n",
                  {Video("USB\\VID_1B2C&PID_0001", "Cam"), Video("USB\\VID_1B2C&PID_0002", "CAM"),
                   Video("USB\\VID_1B2C&PID_0003", "Card")});
    ASSERT_EQ(skeletons.size(), 3u);
    EXPECT_EQ(notes(skeletons[0]).find("has this name too"), std::string::npos)
        << notes(skeletons[0]);
    EXPECT_NE(notes(skeletons[1]).find("[USB\\VID_1B2C&PID_0001] above has this name too"),
              std::string::npos)
        << notes(skeletons[1]);
    EXPECT_NE(notes(skeletons[2]).find("the table's [PCI\\VEN_1B2C] has this name too"),
              std::string::npos)
        << notes(skeletons[2]);
    for (const auto& skeleton : skeletons) EXPECT_TRUE(skeleton.friendlyName.has_value());
}

}  // namespace
