// SPDX-License-Identifier: MIT
// The identifier forms users paste from other tools: each must become the instance ID
// the table's sections are written in, and anything else must be refused rather
// than turned into an identifier that matches the wrong section.
#include <gtest/gtest.h>

#include "case_name.h"

#include <optional>
#include <string>

#include "shared/device_path.h"

namespace {

// Checks two conversions of pasted text: a device interface path to a full instance ID, and a
// vendor:product pair to the start of one. Both tables share this row type, where an instanceId of
// nullopt means the text must be refused. Each table feeds its own parameterized suite, which
// compares the returned optional with the row's.
struct PastedForm {
    const char* name;
    std::string text;
    std::optional<std::string> instanceId;
};

constexpr const char* kGuid = "{65e8773d-8f56-11d0-a3b9-00a0c9223196}";

// In the first row the prefix and the closing GUID go, the parts usb, vid_f1a0&pid_0101&mi_00 and
// 6&1a2b3c&0&0000 are joined by backslashes instead of #, and letters become upper case. Text
// after the GUID, such as \global, is dropped as well. A backslash within a part is refused; kept,
// it would read as one more separator in the result.
const PastedForm kDevicePaths[] = {
    {"InterfacePath", std::string("\\\\?\\usb#vid_f1a0&pid_0101&mi_00#6&1a2b3c&0&0000#") + kGuid,
     "USB\\VID_F1A0&PID_0101&MI_00\\6&1A2B3C&0&0000"},
    {"BehindTheMonikerPrefix",
     std::string("@device_pnp_\\\\?\\usb#vid_f1a0&pid_0101&mi_00#6&1a2b3c&0&0000#") + kGuid,
     "USB\\VID_F1A0&PID_0101&MI_00\\6&1A2B3C&0&0000"},
    {"WithReferenceString",
     std::string("@device_pnp_\\\\?\\pci#ven_f1a0&dev_0c01#4&2f&0&00e4#") + kGuid + "\\global",
     "PCI\\VEN_F1A0&DEV_0C01\\4&2F&0&00E4"},
    {"AlreadyUpperCase", std::string("\\\\?\\USB#VID_F1A0&PID_0101#5&AB#") + kGuid,
     "USB\\VID_F1A0&PID_0101\\5&AB"},
    {"InstanceId", "USB\\VID_F1A0&PID_0101&MI_00\\6&1A2B3C&0&0000", std::nullopt},
    {"MonikerWithoutPath", "@device_pnp_usb#vid_f1a0&pid_0101#6&1a#{0}", std::nullopt},
    {"NoInterfaceClass", "\\\\?\\usb#vid_f1a0&pid_0101#6&1a2b3c", std::nullopt},
    {"InterfaceClassNotAGuid", "\\\\?\\usb#vid_f1a0&pid_0101#6&1a2b3c#{capture}", std::nullopt},
    {"UnclosedInterfaceClass", "\\\\?\\usb#vid_f1a0&pid_0101#6&1a2b3c#{65e8773d", std::nullopt},
    {"TwoParts", std::string("\\\\?\\usb#vid_f1a0&pid_0101#") + kGuid, std::nullopt},
    {"EmptyPart", std::string("\\\\?\\usb##6&1a2b3c#") + kGuid, std::nullopt},
    {"BackslashInside", std::string("\\\\?\\usb#vid_f1a0\\pid_0101#6&1a#") + kGuid, std::nullopt},
    {"OnlyThePrefix", "\\\\?\\", std::nullopt},
    {"Empty", "", std::nullopt},
};

class DevicePaths : public ::testing::TestWithParam<PastedForm> {};

TEST_P(DevicePaths, BecomeTheInstanceId) {
    EXPECT_EQ(kelo::query::InstanceIdFromDevicePath(GetParam().text), GetParam().instanceId);
}

INSTANTIATE_TEST_SUITE_P(DevicePath, DevicePaths, ::testing::ValuesIn(kDevicePaths), CaseName());

// Both numbers must have exactly four hexadecimal digits: 101 is not padded to 0101, 0f1a0 is
// refused despite its leading zero, and blanks are not trimmed.
const PastedForm kUsbIds[] = {
    {"LowerCase", "f1a0:0101", "USB\\VID_F1A0&PID_0101"},
    {"UpperCase", "F1A0:0C01", "USB\\VID_F1A0&PID_0C01"},
    {"ShortProduct", "f1a0:101", std::nullopt},
    {"LongVendor", "0f1a0:0101", std::nullopt},
    {"NotHexadecimal", "f1g0:0101", std::nullopt},
    {"NoColon", "f1a00101", std::nullopt},
    {"TwoColons", "f1a0:0101:00", std::nullopt},
    {"BlankAround", " f1a0:0101", std::nullopt},
};

// A suite of its own, because every TEST_P of a suite runs with all of that suite's parameters;
// sharing DevicePaths would send these rows through the path conversion too.
class UsbIds : public ::testing::TestWithParam<PastedForm> {};

TEST_P(UsbIds, BecomeTheInstanceIdPrefix) {
    EXPECT_EQ(kelo::query::InstanceIdFromUsbIds(GetParam().text), GetParam().instanceId);
}

INSTANTIATE_TEST_SUITE_P(DevicePath, UsbIds, ::testing::ValuesIn(kUsbIds), CaseName());

}  // namespace
