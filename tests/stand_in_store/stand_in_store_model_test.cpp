// SPDX-License-Identifier: MIT
// The stand-in store on a random table, against the naive model: every lookup by PnP
// identifier and by name answers as a linear scan over the sections would, with the
// value cut to the buffer it is given and nothing written past its end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "device_table/device_table.h"
#include "naive_devices.h"
#include "store_abi/store_binding.h"

namespace {

using kelo::store::Lookup;

constexpr int kSizes[] = {1, 2, 3, 8, 64, 255, 256};
constexpr char kUntouched = '\x5A';

// Many random tables in one: the store reads one table per process.
std::string WriteRandomTable(naive::RandomTables& random, std::vector<std::string>& names) {
    std::string text;
    std::vector<std::string> tableNames;
    for (int table = 0; table < 40; ++table) {
        text += random.Table(tableNames) + "\n";
        names.insert(names.end(), tableNames.begin(), tableNames.end());
    }
    const char* path = std::getenv("TABULOR_DEVICE_TABLE");
    std::ofstream file(path, std::ios::binary);
    file << text;
    return file ? text : std::string();
}

TEST(StandInStoreModel, AnswersEveryLookupAsTheModelDoes) {
    naive::RandomTables random(7001);
    std::vector<std::string> names;
    const std::string text = WriteRandomTable(random, names);
    ASSERT_FALSE(text.empty()) << "cannot write the table";
    const naive::Devices model(kelo::device_table::ParseDeviceTable(text));

    int found = 0;
    for (int question = 0; question < 20'000; ++question) {
        const bool byName = question % 4 == 3;
        std::string device = byName ? random.Name() : random.Identifier(names);
        const std::string& key = naive::Keys()[random.Below(naive::Keys().size())];
        const int size = kSizes[random.Below(std::size(kSizes))];

        const kelo::device_table::Section* expectedDevice =
            byName ? model.ByName(device) : model.ByPnpid(device);
        std::optional<std::string> expected;
        if (expectedDevice != nullptr) expected = naive::Devices::Value(*expectedDevice, key);

        char buffer[300];
        std::memset(buffer, kUntouched, sizeof buffer);
        auto store = kelo::store::MakeStoreInstance();
        const bool answered = kelo::store::LookUp(store, byName ? Lookup::ByName : Lookup::ByPnpid,
                                                  device.data(), key.c_str(), buffer, size);
        ASSERT_EQ(answered, expected.has_value()) << device << " " << key;
        if (!answered) {
            ASSERT_EQ(buffer[0], kUntouched);
            continue;
        }
        ++found;
        const std::size_t length = std::min(expected->size(), static_cast<std::size_t>(size - 1));
        ASSERT_EQ(std::string(buffer, length), expected->substr(0, length)) << device << " " << key;
        ASSERT_EQ(buffer[length], '\0');
        ASSERT_EQ(buffer[length + 1], kUntouched) << "written past the value's NUL";
    }
    EXPECT_GT(found, 2'000);
}

}  // namespace
