// SPDX-License-Identifier: MIT
// The order of the places where the stand-in store looks for its table.
#include "stand_in_store/table_location.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct Case {
    const char* name;
    kelo::stand_in_store::TablePlaces places;
    std::set<std::string> existing;
    std::string chosen;
};

const Case kCases[] = {
    // A set TABULOR_DEVICE_TABLE wins, even over tables that exist.
    {"named_wins",
     {"/home/me/t.ini", "/tree/lib/Tabulor.ini", "/etc/K/devices.ini"},
     {"/tree/lib/Tabulor.ini", "/etc/K/devices.ini"},
     "/home/me/t.ini"},
    // A wrong name finds nothing rather than a table that was not named.
    {"named_missing_no_fallback",
     {"/nowhere.ini", "/tree/lib/Tabulor.ini", "/etc/K/devices.ini"},
     {"/tree/lib/Tabulor.ini"},
     "/nowhere.ini"},
    // A relocatable tree: Tabulor.ini beside the store wins over the install's table.
    {"beside_before_system",
     {"", "/tree/lib/Tabulor.ini", "/etc/K/devices.ini"},
     {"/tree/lib/Tabulor.ini", "/etc/K/devices.ini"},
     "/tree/lib/Tabulor.ini"},
    // The Debian package: nothing beside the store, the conffile under /etc.
    {"system_when_nothing_beside",
     {"", "/usr/lib/x/K/Tabulor.ini", "/etc/K/devices.ini"},
     {"/etc/K/devices.ini"},
     "/etc/K/devices.ini"},
    // Windows: no system table, so Tabulor.ini beside the DLL whether it exists or not.
    {"beside_without_system", {"", "C:\\k\\bin\\Tabulor.ini", ""}, {}, "C:\\k\\bin\\Tabulor.ini"},
    // The store's own folder unknown: the system table.
    {"system_when_folder_unknown", {"", "", "/etc/K/devices.ini"}, {}, "/etc/K/devices.ini"},
    {"nothing_to_try", {"", "", ""}, {}, ""},
};

class TableLocation : public testing::TestWithParam<Case> {};

TEST_P(TableLocation, ChoosesTheFirstPlaceThatApplies) {
    const Case& c = GetParam();
    const std::string chosen = kelo::stand_in_store::ChooseDeviceTable(
        c.places, [&](const std::string& path) { return c.existing.count(path) != 0; });
    EXPECT_EQ(chosen, c.chosen);
}

INSTANTIATE_TEST_SUITE_P(Places, TableLocation, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& param) {
                             return param.param.name;
                         });

}  // namespace
