// SPDX-License-Identifier: MIT
// The tool reaching the stand-in store that the library loaded: the table the store
// reads, and bytes handed to it, which it answers from in place of that table's file.
// Runs with TABULOR_DEVICE_TABLE naming tests/tools/tables/answers.ini; one process
// for the one test, since the store takes its table once.
#include <gtest/gtest.h>

#include <string>

#include "KeloCaptureCardID.h"
#include "shared/store_table.h"

namespace {

TEST(StoreTable, TheStoreAnswersFromTheBytesItWasHanded) {
    const auto store = kelo_query::StandInStore::Find();
    ASSERT_TRUE(store.has_value());
    EXPECT_EQ(store->TablePath(), "tests/tools/tables/answers.ini");

    // The file says "Example Untyped Engine" for this device; a table replaced while
    // the tool runs must not change what the store answers from.
    char device[] = "USB\\VID_F1A0&PID_0A04";
    const std::string handed = "[USB\\VID_F1A0&PID_0A04]\nStreamEngineName = Handed\n";
    ASSERT_TRUE(store->UseTable(handed));
    char name[64] = {};
    ASSERT_TRUE(GetStreamEngineName(device, name, 63));
    EXPECT_STREQ(name, "Handed");

    // Taken at the first lookup: the same bytes again are what the store answers from;
    // others are not taken, and the answers stay.
    EXPECT_TRUE(store->UseTable(handed));
    EXPECT_FALSE(store->UseTable("[USB\\VID_F1A0&PID_0A04]\nStreamEngineName = Later\n"));
    std::fill(std::begin(name), std::end(name), '\0');
    ASSERT_TRUE(GetStreamEngineName(device, name, 63));
    EXPECT_STREQ(name, "Handed");

    // A table replaced by the tool is what the next lookup answers from, taken or not;
    // bytes that are no table's text leave the table as it was.
    ASSERT_TRUE(store->ReplaceTable("[USB\\VID_F1A0&PID_0A04]\nStreamEngineName = Next\n"));
    std::fill(std::begin(name), std::end(name), '\0');
    ASSERT_TRUE(GetStreamEngineName(device, name, 63));
    EXPECT_STREQ(name, "Next");
    EXPECT_FALSE(store->ReplaceTable(std::string("\xFF\xFE[\0U\0]\0", 8)));
    std::fill(std::begin(name), std::end(name), '\0');
    ASSERT_TRUE(GetStreamEngineName(device, name, 63));
    EXPECT_STREQ(name, "Next");
}

}  // namespace
