// SPDX-License-Identifier: MIT
// The index against a naive model of it, on random tables and identifiers: the same
// device for every identifier and name, and the same value, byte for byte, for every
// key; and the first device of each name, which the by-name lookups find.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device_table/device_index.h"
#include "device_table/device_table.h"
#include "naive_devices.h"

namespace {

std::string SectionOf(const std::optional<kelo::device_table::Device>& device) {
    return device ? "[" + std::string(device->Section()) + "]" : "(none)";
}

std::string SectionOf(const kelo::device_table::Section* section) {
    return section != nullptr ? "[" + section->name + "]" : "(none)";
}

void ExpectSameValues(const kelo::device_table::Device& device,
                      const kelo::device_table::Section& model) {
    for (const std::string& key : naive::Keys()) {
        const std::optional<std::string> expected = naive::Devices::Value(model, key);
        const std::optional<std::string_view> value = device.Value(key);
        ASSERT_EQ(value.has_value(), expected.has_value()) << key;
        if (value) {
            ASSERT_EQ(*value, *expected) << key;
        }
    }
}

TEST(DeviceIndexModel, FindsWhatALinearScanFindsOnRandomTables) {
    naive::RandomTables random(20241224);
    std::vector<std::string> names;
    int found = 0;
    for (int round = 0; round < 3'000; ++round) {
        const std::string text = random.Table(names);
        const naive::Devices model(kelo::device_table::ParseDeviceTable(text));
        const kelo::device_table::DeviceIndex index(text);
        ASSERT_EQ(index.size(), model.size()) << text;
        // The devices the model finds by their own names, in the order of the devices.
        std::vector<std::string> firstOfNames;
        for (const kelo::device_table::Device& device : index.Devices()) {
            const std::optional<std::string_view> name = device.Value("FriendlyName");
            if (name && SectionOf(model.ByName(std::string(*name))) == SectionOf(device))
                firstOfNames.push_back(SectionOf(device));
        }
        std::vector<std::string> listed;
        for (const kelo::device_table::Device& device : index.FirstOfEachName())
            listed.push_back(SectionOf(device));
        ASSERT_EQ(listed, firstOfNames) << text;
        for (int question = 0; question < 40; ++question) {
            const std::string pnpid = random.Identifier(names);
            const auto device = index.FindByPnpid(pnpid);
            const kelo::device_table::Section* expected = model.ByPnpid(pnpid);
            ASSERT_EQ(SectionOf(device), SectionOf(expected)) << pnpid << "\nin\n" << text;
            if (device) ExpectSameValues(*device, *expected);
            found += device ? 1 : 0;

            const std::string name = random.Name();
            const auto named = index.FindByName(name);
            const kelo::device_table::Section* expectedNamed = model.ByName(name);
            ASSERT_EQ(SectionOf(named), SectionOf(expectedNamed)) << name << "\nin\n" << text;
            if (named) ExpectSameValues(*named, *expectedNamed);
        }
    }
    // Most questions find a device, so the comparison is of devices, not of misses.
    EXPECT_GT(found, 3'000 * 40 / 2);
}

}  // namespace
