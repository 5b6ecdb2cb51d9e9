// SPDX-License-Identifier: MIT
// devices --new: the section a maintainer pastes for each connected device that the
// table does not answer, named as the table's convention names one, and each key left
// out shown with what the library answers without it once the section is pasted.
#include <gtest/gtest.h>

#include "case_name.h"

#include <string>
#include <vector>

#include "devices/new_sections.h"

namespace {

using kelo_query::CaptureDevice;
using kelo_query::DeviceKind;

CaptureDevice Video(const char* id, const char* name = "Cam") {
    return {std::string(id), name, DeviceKind::Video, {}};
}
CaptureDevice Audio(const char* id, const char* name = "Mic") {
    return {std::string(id), name, DeviceKind::Audio, {}};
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
     {Video("USB\\VID_1B2C&PID_0001\\5&2F3E&0&1"), {std::nullopt, "Named", DeviceKind::Video, {}}},
     {}},
    {"OneSectionForTwoDevicesOfIt",
     "",
     {Video("USB\\VID_1B2C&PID_0001\\5&2F3E&0&1"), Audio("USB\\VID_1B2C&PID_0001\\5&2F3E&0&1")},
     {"USB\\VID_1B2C&PID_0001"}},
};

class NewSectionNames : public ::testing::TestWithParam<NamingCase> {};

std::vector<kelo_query::SectionSkeleton> Skeletons(const std::string& text,
                                                   const std::vector<CaptureDevice>& devices) {
    const auto store = kelo_query::StandInStore::Find();
    EXPECT_TRUE(store.has_value());
    if (!store) return {};
    return kelo_query::NewSections(devices, device_table::ParseDeviceTable(text),
                                   device_table::DeviceIndex(text), *store);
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
    const auto answerOf = [](const kelo_query::SectionSkeleton& skeleton, std::string_view key) {
        for (const kelo_query::KeyDefault& left : skeleton.otherKeys) {
            if (left.key == key && !left.answers.empty()) return left.answers.front().value;
        }
        return kelo_query::AnswerValue{};
    };
    EXPECT_EQ(skeletons[0].friendlyName, "Card");
    EXPECT_EQ(skeletons[0].deviceType, "General Capture");
    EXPECT_EQ(answerOf(skeletons[0], "NoCrossbar"), kelo_query::AnswerValue(false));
    EXPECT_EQ(skeletons[1].deviceType, "UVC");
    EXPECT_EQ(answerOf(skeletons[1], "NoCrossbar"), kelo_query::AnswerValue(true));
    EXPECT_EQ(answerOf(skeletons[1], "IgnoreOriginalPts"), kelo_query::AnswerValue(true));
    for (const auto& skeleton : skeletons) {
        for (const kelo_query::KeyDefault& left : skeleton.otherKeys) {
            EXPECT_NE(left.key, "FriendlyName");
            EXPECT_NE(left.key, "DeviceType");
            EXPECT_FALSE(left.answers.empty()) << left.key << " shows no default";
        }
    }
}

}  // namespace
