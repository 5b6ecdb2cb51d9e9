// SPDX-License-Identifier: MIT
// The sections suggested for an identifier that no section matches: those it is a
// beginning of, then those a few edits away, and never a far one that would mislead.
#include <gtest/gtest.h>

#include "case_name.h"

#include <string>
#include <vector>

#include "device_table/device_table.h"
#include "shared/nearest_sections.h"

namespace {

const char* const kTable =
    "[PCI\\VEN_F1A0&DEV_0C01]\n"
    "[USB\\VID_F1A0&PID_0101]\n"
    "[USB\\VID_F1A0&PID_0101&MI_02]\n"
    "[USB\\VID_F1A0&PID_0201]\n"
    "[usb\\vid_f1a0&pid_0201]\n"  // unreachable: the line before names the same device
    "[PCI\\VEN_F1A0&DEV_0D12]\n"
    "[HDAUDIO]\n";

struct Unmatched {
    const char* name;
    std::string pnpid;
    std::vector<std::string> nearest;
};

const Unmatched kUnmatched[] = {
    {"CutShort",
     "USB\\VID_F1A0",
     {"USB\\VID_F1A0&PID_0101", "USB\\VID_F1A0&PID_0101&MI_02", "USB\\VID_F1A0&PID_0201"}},
    {"CutShortInAnotherCase",
     "usb\\vid_f1a0&pid_01",
     {"USB\\VID_F1A0&PID_0101", "USB\\VID_F1A0&PID_0101&MI_02", "USB\\VID_F1A0&PID_0201"}},
    {"SwappedDigits",
     "PCI\\VEN_F1A0&DEV_0C10",
     {"PCI\\VEN_F1A0&DEV_0C01", "PCI\\VEN_F1A0&DEV_0D12"}},
    {"OneDigitOffWithInstance",
     "USB\\VID_F1A0&PID_0102\\6&1A2B3C&0&0000",
     {"USB\\VID_F1A0&PID_0101", "USB\\VID_F1A0&PID_0201"}},
    {"LetterLeftOut", "HDAUDO\\FUNC_01", {"HDAUDIO"}},
    {"InterfacePathOfAMisspeltDevice",
     "\\\\?\\pci#ven_f1a0&dev_0c02#4&2f#{65e8773d-8f56-11d0-a3b9-00a0c9223196}",
     {"PCI\\VEN_F1A0&DEV_0C01", "PCI\\VEN_F1A0&DEV_0D12"}},
    {"AnotherVendor", "USB\\VID_0000&PID_0000", {}},
    {"Empty", "", {}},
};

class NearestSections : public ::testing::TestWithParam<Unmatched> {};

TEST_P(NearestSections, AreSuggested) {
    const kelo::device_table::DeviceTable table = kelo::device_table::ParseDeviceTable(kTable);
    EXPECT_EQ(kelo::query::NearestSections(table, GetParam().pnpid), GetParam().nearest);
}

INSTANTIATE_TEST_SUITE_P(NearestSections, NearestSections, ::testing::ValuesIn(kUnmatched),
                         CaseName());

// No device is named so long: a near miss of such a name would mislead, and the work
// stays that of a short name.
TEST(NearestSections, AreNoneForVeryLongNames) {
    const std::string longName = "USB\\VID_F1A0&PID_0101&" + std::string(300, 'X');
    const kelo::device_table::DeviceTable table =
        kelo::device_table::ParseDeviceTable(std::string(kTable) + "[" + longName + "]\n");
    EXPECT_EQ(
        kelo::query::NearestSections(table, "USB\\VID_F1A0&PID_0101&" + std::string(299, 'X')),
        std::vector<std::string>{});
    EXPECT_EQ(kelo::query::NearestSections(table, longName + std::string(100'000, 'Y')),
              std::vector<std::string>{});
    EXPECT_EQ(kelo::query::NearestSections(table, "USB\\VID_F1A0&PID_0102"),
              (std::vector<std::string>{"USB\\VID_F1A0&PID_0101", "USB\\VID_F1A0&PID_0201"}));
}

TEST(NearestSections, StopAtTheLimit) {
    const kelo::device_table::DeviceTable table = kelo::device_table::ParseDeviceTable(kTable);
    EXPECT_EQ(kelo::query::NearestSections(table, "USB", 2),
              (std::vector<std::string>{"USB\\VID_F1A0&PID_0101", "USB\\VID_F1A0&PID_0101&MI_02"}));
}

}  // namespace
