// SPDX-License-Identifier: MIT
// The machine's udev hwdb, through libudev, as lsusb and lspci read it: well-known
// public IDs that every hwdb names. Skipped where there is no hwdb.bin.
#include <gtest/gtest.h>

#include "case_name.h"

#include <memory>
#include <string>

#include "devices/udev_data.h"

namespace {

struct HardwareCase {
    const char* name;
    const char* modalias;
    const char* vendor;
    const char* model;
};

const HardwareCase kHardwareCases[] = {
    {"UsbRootHub", "usb:v1D6Bp0002", "Linux Foundation", "2.0 root hub"},
    {"PciHostBridge", "pci:v00008086d00001237sv00000000sd00000000", "Intel Corporation",
     "440FX - 82441FX PMC [Natoma]"},
};

class SystemHwdb : public ::testing::TestWithParam<HardwareCase> {};

TEST_P(SystemHwdb, NamesVendorAndModelOfAPublicId) {
    bool hardwareDatabase = false;
    const std::unique_ptr<kelo::query::UdevData> udev =
        kelo::query::SystemUdevData(false, hardwareDatabase);
    if (!hardwareDatabase) GTEST_SKIP() << "no udev hwdb.bin on this machine (install udev)";
    const kelo::query::UdevProperties properties = udev->Hardware(GetParam().modalias);
    const auto property = [&](const char* key) {
        const auto found = properties.find(key);
        return found == properties.end() ? std::string("(none)") : found->second;
    };
    EXPECT_EQ(property("ID_VENDOR_FROM_DATABASE"), GetParam().vendor);
    EXPECT_EQ(property("ID_MODEL_FROM_DATABASE"), GetParam().model);
}

INSTANTIATE_TEST_SUITE_P(Udev, SystemHwdb, ::testing::ValuesIn(kHardwareCases), CaseName());

// No record is asked of a tree that only stands in for sysfs.
TEST(SystemUdev, KeepsNoRecordsWhenNotAsked) {
    bool hardwareDatabase = false;
    const std::unique_ptr<kelo::query::UdevData> udev =
        kelo::query::SystemUdevData(false, hardwareDatabase);
    EXPECT_FALSE(udev->Record("/sys/devices/virtual/mem/null").has_value());
}

}  // namespace
